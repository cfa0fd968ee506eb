#pragma once
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <optional>
#include <utility>
#include <QWidget>

#include "documents/FactSer.h"
#include "documents/Lineas.h"
#include "documents/Precios_Documento.h"
#include "documents/Graba_Documento.h"
#include "documents/Universal.h"
#include "foundation/confirma_cierre.h"
#include "foundation/serie_impresion.h"
#include "foundation/windows/listas.h"
#include "masters/Arts_Entrega.h"
#include "sales/DocumentoTicket.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
namespace platform {
class Grid;
class LazyTextEdit;
}

// The desk document editor: every commercial document (tickets, invoices, delivery notes,
// quotes, repair orders, purchase orders, purchase delivery notes and invoices, transfers) is
// shown and written here. Its state lives in Universal::Estado(); the window is loaded by the
// opening protocol (Abre) and unloaded to open another type.
class frmUniversal : public QWidget,
                     public Basico::Editor_Cierre,
                     public Arts::Destino_Articulo,
                     public Arts::Linea_Documento {
public:
    // The open editor, or nullptr.
    static frmUniversal* Instancia();
    // Opens a document by the opening protocol; false when the open editor stayed open.
    static bool Abre(const Universal::Apertura& apertura);
    // Unloads the open editor (with its close question); true when none is left open.
    static bool Descarga();
    // Installs the opening in Universal::Abridor and the desk ticket opener of the sales window.
    static void Instala();

    explicit frmUniversal(QWidget* parent = nullptr);
    ~frmUniversal() override;

    // Shows the document named by the state (a saved one, or a new one for -1 and -2).
    void Muestra();
    // Chooses a series of the list (the last equal item); renumbers only after the first display.
    void Impon_Serie(const QString& Serie);
    // The number of a new document checked again before it is saved or printed.
    void Refresca_Numero();
    // Party block.
    void Rellena_Clientes();
    // The party typed or handed in takes its data; `Elegido`: the code held was picked by the
    // opener, so one of several of that name is chosen already and the search for them stays shut.
    void Fija_Datos_Cliente(bool Elegido = false);
    void Asigna_Forma_Pago_Por_Codigo_Cliente();
    void Revisa_Iva_Incluido();
    void Establece_Comunes_Clientes();
    // An opener's party: the party box takes the focus and the name (its data follow when the
    // box loses the focus); an empty name leaves the box as it is.
    void Pon_Cliente(const QString& nombre);
    // Remembered size.
    void Establece_Dimensiones();
    void Graba_Dimensiones();
    // The window's first activation (the first display); run when it is first shown.
    void Activa();

    // Basico::Editor_Cierre
    bool Impresion_En_Serie_Abierta() const override;
    bool Pregunta_Cierre() const override;
    int Filas_Grid() const override;
    QString Titulo() const override;
    void Enfoca() override;

    // Saving (frmUniversal_graba.cpp): stores the document shown and shows a new one; false
    // when it could not be stored (the user was told, the document stays). `grabado` receives
    // the number and year it was stored under.
    bool Aceptar(Universal::Resultado_Documento* grabado = nullptr);
    // The voucher window's return: saves the return ticket with the voucher issued for it;
    // where it was stored, nothing when the save failed (told to the seller).
    std::optional<Vales::Vale_Grabado> Retorno_Vale(const Vales::Vale_Nuevo& vale);
    // The document shown, as the save takes it.
    Universal::Documento_Grabar Documento_Actual() const;

    // Printing in series (frmUniversal_serie.cpp): opens the saved document without the close
    // question and prints it (a ticket on the ticket printer, else on A4): Fallido when it could
    // not be opened, Parada with `error` when the ticket printer failed.
    static Serie_Impresion::Paso Imprime_En_Serie(Universal::Apertura a, QString* error);

    // A grouped invoice (frmUniversal_agrupa.cpp): the party, the rows, the VAT-included box,
    // the sources its save stamps and the grouped tickets' payment, when it has one.
    // (`codigo`: of customers of one name, the one grouped for; empty, the first)
    void Pon_Factura_Agrupada(const QString& parte, const FactSer::Factura_Agrupada& f, const QString& codigo = QString());

    // Till tickets (frmUniversal_ticket.cpp): the document shown as the ticket printers read it;
    // the payment window adds its own part (Cobro).
    Universal::Documento_Ticket Documento_Para_Ticket() const;

    // Arts::Destino_Articulo: the article chosen in the article search goes to the entry row.
    void Recibe_Articulo(const Arts::Articulo_Elegido& articulo, bool consulta) override;

    // Private state read by tests and by the neighbouring steps.
    bool Pendiente_Cobro() const { return m_pendienteCobro; }
    double Descuento_Cliente() const { return m_descuentoCliente; }
    bool Recargo_Cliente() const { return m_recargoCliente; }
    double Iva_Fijado() const { return m_ivaFijado; }
    double REq_Fijado() const { return m_reqFijado; }
    const QStringList& Dependientes() const { return m_dependientes; }

    // --- Lines and totals (frmUniversal_lineas.cpp, frmUniversal_totales.cpp) ---
    // The totals of the grid into the totals boxes.
    void Actualiza_Final() override;
    // Arts::Linea_Documento: the article card writes a new article into a line.
    bool EsCompra() const override;
    bool EsTicket() const override;
    QString Celda(int fila, int columna) const override;
    void Pon_Celda(int fila, int columna, const QString& texto) override;
    void Refresca_Listas() override;
    // Writes the entry row into the grid (a new line, or the line loaded for change).
    // False when a box holds no number (told, the row stays as typed).
    bool Introduce_Linea();
    // Looks the code or the concept of the entry row up and fills the row from the article.
    void Localiza_Articulo_Codigo();
    void Localiza_Articulo_Concepto();
    // Every line in the net price or the price with taxes (the document converter).
    void Convierte_En_Base();
    void Convierte_En_Precio_Final(double Tasa);
    // The lines of the grid (every row but the last, empty one).
    std::vector<Universal::Linea> Lineas() const;
    // What the totals take from the header boxes (frmUniversal_totales.cpp).
    Universal::Cabecera_Totales Cabecera_Actual() const;
    // The final discount the document takes (0 while its panel is hidden): as stored while its box
    // holds what was loaded, else as typed, off what a return gives back.
    double Descuento_Abs() const;
    // A stored document whose figures on screen differ from those it was shown with.
    bool Cambiado_Desde_Grabado() const;
    // The totals last computed.
    const Universal::Totales& Totales_Actuales() const { return m_totales; }
    int Fila_Editada() const { return m_filaEditada; }
    bool Recalculo_Activo() const { return m_recalculoActivo; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Construye();
    void Form_Load();
    void Prepara_Tipo();
    void Rellena_Series();
    void Rellena_Dependientes();
    void Rellena_Formas_Pago();
    void Cambia_Serie();
    void cmbSerie_Click();
    void Limpia_Documento();
    void Prepara_Entrada_Linea();
    void Coloca_Panel_Lineas();
    void Visualiza_Finales(bool formasPago = true);
    void Muestra_Guardado();
    void Prepara_Nuevo();
    void Prepara_Convertido();
    void Prepara_No_Encontrado();
    void Muestra_Restaurar();
    void Foco_Parte();
    void Pon_Cobro_Visible();
    void Busca_Documento_Origen();
    void Abre_Enlace(const QString& tipo, const QString& numero, std::optional<int> ano);
    void Abre_Datos_Cliente(bool boConfirmar);
    void Busca_Parte();
    void Busca_Articulos();
    void Fija_Nombre_Por_Codigo();
    void Aplica_Descuento_Lineas(double descuento);
    void Descuento_Total();
    void Anterior();
    void Siguiente();
    void Mueve_Foco_Tras_Numero();
    void txtNumero_LostFocus();
    void Restaurar();
    void Salir();
    // Lines and totals.
    void Conecta_Lineas();
    void Conecta_Totales();
    void Dispone_Totales();
    void Dispone_Cabecera();
    void Ajusta_Alto_Grid();
    void Rellena_Tasas();
    void Deshace_Agrandamiento_Total();
    bool Filtro_Lineas(QObject* watched, QEvent* event);
    QComboBox* Caja_De_Lista(const QObject* watched) const;
    void Calcula_Total_Linea();
    void Calcula_Precio_Desde_Total();
    void Busca_Imagen_Articulo();
    void Muestra_Imagen_Articulo();
    void Confirma_Linea();
    QString Codigo_Tecleado() const;
    void Genera_Fichero_Traspaso(const Universal::Documento_Grabar& d, qint32 Numero);
    void Enter_Codigo();
    void Enter_Concepto();
    void Enter_Uds();
    void Lee_Balanza();
    bool Ofrece_Alta_Articulo(int fila);
    void Revisa_Precio_Compra(const QString& codigo, double precio);
    void Introduce_Componentes(const QString& codigo, double unidades);
    void Convierte_Precio_En_Base();
    void Convierte_Precio_En_Final();
    double Tasa_Entrada() const;
    void Escribe_Filas(const std::vector<Universal::Linea>& lineas);
    // The codes of `lineas` found in the article file now join m_articulos.
    void Anota_Articulos(const std::vector<Universal::Linea>& lineas);
    void Muestra_Serie(int especifica);
    void Oculta_Serie();
    void Carga_Linea(int fila);
    void Elige_Accion_Linea(int fila);
    Universal::Contexto_Precio Contexto_Precio() const;
    void Aplica_Articulo(const Universal::Articulo_Entrada& a);
    void Tecla_Soltada(int tecla);
    // Saving (frmUniversal_graba.cpp).
    void Instala_Grabado();
    void Comprueba_Y_Acepta();
    void Acepta_En_Espera();
    void butEliminar_Click();
    QString Serie() const;
    QRect Area_Cliente() const;
    bool Comprueba_Linea_Pendiente();
    bool Totales_Legibles();
    // Till tickets (frmUniversal_ticket.cpp).
    void Instala_Impresion();
    bool Imprime_Por_Ticket() const;
    void Habilita_Impresion();
    void Imprimir_Click();
    void Imprime_Sin_Grabar();
    // What a print of the document on screen shows: the document and the boxes as the save
    // takes them. Taken when a stored document is shown, to tell later whether it changed.
    using Huella = std::pair<Universal::Documento, QStringList>;
    Huella Huella_Actual() const;
    void Toma_Huella_Grabada();
    // The document as it stands on the page printer (Universal::Imprimir).
    void Imprime_Pagina();
    bool Imprime_Ticket_Documento(bool grabado);
    // Repair data and labour lines (frmUniversal_taller.cpp): the dialogs through
    // Universal::Ganchos(); lblMObra shows the labour total.
    void Instala_Taller();
    void Abre_Datos_Averia();
    void Abre_Mano_Obra();
    void Muestra_Mano_Obra();
    // Links with the touch till and the cards (frmUniversal_enlaces.cpp).
    void Cambia_A_Tactil();
    static void Registra_Avisos_Fichas();

    // Header.
    QLabel* Label1 = nullptr;
    QLineEdit* txtNumero = nullptr;
    QToolButton* Picture5 = nullptr;
    QToolButton* Picture4 = nullptr;
    QComboBox* cmbSerie = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtFecha = nullptr;
    QToolButton* Picture6 = nullptr;
    QPushButton* Command14 = nullptr;
    QLabel* Label27 = nullptr;
    QComboBox* lblDependiente = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Command1 = nullptr;
    QLineEdit* txtCodCli = nullptr;
    Basico::Combo_Al_Desplegar* cmbClientes = nullptr;
    QToolButton* Command4 = nullptr;
    QLabel* lblCProv = nullptr;
    QLineEdit* txtCProv = nullptr;
    QCheckBox* chIvaIncluido = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command3 = nullptr;
    QLabel* lblMObra = nullptr;
    // Entry row.
    QLabel* Label4 = nullptr;
    QComboBox* cmbCodigo = nullptr;
    QLabel* Label7 = nullptr;
    QComboBox* cmbConcepto = nullptr;
    QLabel* lblExists = nullptr;
    QToolButton* Command5 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* txtUds = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* txtPrecio = nullptr;
    QToolButton* Command11 = nullptr;
    QToolButton* Command8 = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* txtDto = nullptr;
    QLabel* Label12 = nullptr;
    QLineEdit* txtTotal_Linea = nullptr;
    QLabel* Label24 = nullptr;
    QComboBox* cmbTasa = nullptr;
    QToolButton* Command12 = nullptr;
    QToolButton* Picture3 = nullptr;
    QLabel* lblSerie = nullptr;
    QLineEdit* txtSerie = nullptr;
    platform::Grid* Grid = nullptr;
    // Discount panel.
    QWidget* Picture7 = nullptr;
    QLabel* Label25 = nullptr;
    QLineEdit* txtSubTotal = nullptr;
    QLabel* Label26 = nullptr;
    QComboBox* cmbTDescuento = nullptr;
    QLineEdit* txtDtoAbs = nullptr;
    // Totals panel.
    QWidget* Picture2 = nullptr;
    QLabel* Label23 = nullptr;
    QLabel* lblUds = nullptr;
    QLabel* Label19 = nullptr;
    QLineEdit* txtBase = nullptr;
    QListWidget* lstBase = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label21 = nullptr;
    QLineEdit* txtPorcIva = nullptr;
    QLabel* Label20 = nullptr;
    QLineEdit* txtImpIva = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label17 = nullptr;
    QLineEdit* txtPorcRec = nullptr;
    QLabel* Label16 = nullptr;
    QLineEdit* txtImpRec = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label14 = nullptr;
    QLineEdit* txtPorcRet = nullptr;
    QLabel* Label13 = nullptr;
    QLineEdit* txtImpRet = nullptr;
    QLabel* Label22 = nullptr;
    QLineEdit* txtTotal = nullptr;
    QLabel* Label5 = nullptr;
    platform::LazyTextEdit* txtObservaciones = nullptr;
    QLabel* Label6 = nullptr;
    QComboBox* txtFPago = nullptr;
    QCheckBox* chCobro = nullptr;
    QLabel* lblPaso = nullptr;
    QLabel* lblNumPaso = nullptr;
    QPushButton* cmdOrigen = nullptr;
    QPushButton* cmdDestino = nullptr;
    QPushButton* butRestaurar = nullptr;
    QPushButton* butEliminar = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command26 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* cmdEspera = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command13 = nullptr;
    QPushButton* Command15 = nullptr;

    // Private state.
    double m_ultimoAncho = 0;
    double m_ultimoAlto = 0;
    bool m_controlPulsado = false;
    bool m_ponConceptoLargo = false;   // the long concept accepted going into its box
    bool m_yaActivado = false;
    bool m_pendienteCobro = false;
    bool m_muestraEnCurso = false;
    bool m_totalAgrandado = false;
    bool m_recalculoActivo = true;
    int m_filaEditada = -1;
    bool m_boPulsadoGrid = false;
    double m_ivaFijado = -1;
    QString m_dtoAbsCargado;   // the discount box as the stored document filled it
    double m_reqFijado = -1;
    QLineEdit* m_cajaTecleada = nullptr; // the rate box being typed in: the totals leave its text alone
    double m_descuentoCliente = 0;
    bool m_recargoCliente = false;
    QString m_textoAlEntrar;
    QStringList m_dependientes;
    bool m_cerrado = false;
    int m_teclaPulsada = 0;
    // Lines and totals.
    Universal::Totales m_totales;
    QString m_rutaImagen;
    QString m_conceptoAlEntrar;
    QString m_codigoAlEntrar;
    bool m_enActualizaFinal = false;
    bool m_espera = false;
    bool m_imprimeAlGrabar = false;   // the accept's offer to print, answered yes: printed once stored
    std::optional<Vales::Vale_Nuevo> m_valeEmitido;   // the voucher the save in course issues
    QString m_serieCargada;
    std::optional<Huella> m_huellaGrabada;   // the stored document as shown
    // Codes of the lines taken as articles: found in the article file when entered or read.
    QSet<QString> m_articulos;
};

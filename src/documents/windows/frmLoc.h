#pragma once
#include <QString>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
namespace platform {
class Grid;
}

// "Localización de ...": the saved documents of one type over the yearly files, with their
// sums; a found document opens in the editor, the list exports and prints. A child window of
// the main window; every opening starts a fresh one.
class frmLoc : public QWidget {
    Q_OBJECT
public:
    // Closes an open search and shows a new one for the type, with the stock sign and caption
    // the editor gets when a document is opened, and the window's own caption.
    static frmLoc* Entrar(const QString& Nombre_Form, int Corrector, const QString& Futuro_Caption,
                          const QString& Caption, QMdiArea* area = nullptr);
    // The menus' openers by type code ("Fact", "Alb", "Pres", "Ped", "Ticket", "Compras",
    // "ACompra", "TraspasoSal", "TraspasoEnt", "Reps"); nullptr for another code.
    static frmLoc* Abre_Tipo(const QString& Nombre_Form, QMdiArea* area = nullptr);
    // The open search, or nullptr.
    static frmLoc* Instancia();

    frmLoc(const QString& Nombre_Form, int Corrector, const QString& Futuro_Caption, QWidget* parent = nullptr);
    ~frmLoc() override;

    // The search with the filters of the boxes; a typed value that is not valid is told and
    // nothing is searched. Does nothing while a search runs.
    void Localizar();
    // The customer filter set by an opener.
    void Pon_Cliente(const QString& nombre);
    // The search button and Enter: stops a running search, else searches.
    void Valida_Y_Localiza();
    bool Localizando() const { return m_localizando; }

    void Muestra_Documento();
    void Exporta_Resultados();
    void Imprime_Ticket_Listado();
    void Imprime_Listado_Documentos();
    void Selecciona_Pestana(int Index);

    const QString& Nombre_Form() const { return m_nombreForm; }
    int Corrector() const { return m_corrector; }
    // Called between rows of a running search (tests stop or close the window from it).
    static void Fija_Espera_Busqueda(std::function<void()> espera);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Construye();
    void Carga_Listas();
    void Prepara_Grid();
    void Ajusta_Ventana();
    void Busca_Parte();
    void Busca_Articulo();
    void Pide_Fecha(QLineEdit* caja);
    void Color_Seleccion();

    QString m_nombreForm;
    int m_corrector = 0;
    QString m_futuroCaption;
    bool m_activado = false;
    bool m_localizando = false;
    bool m_parar = false;
    bool m_cerrarAlTerminar = false;

    QLineEdit* txtFechaIni = nullptr;
    QLineEdit* txtFechaFin = nullptr;
    QComboBox* cmbSerie = nullptr;
    QLabel* lblSerie = nullptr;
    QLabel* lblCliente = nullptr;
    QLineEdit* txtCProv = nullptr;
    QComboBox* cmbClientes = nullptr;
    QComboBox* cmbFPago = nullptr;
    QCheckBox* chCobro = nullptr;
    QCheckBox* chLocaliza = nullptr;
    QComboBox* cmbConcepto = nullptr;
    QComboBox* cmbDependientes = nullptr;
    QLabel* lblDependientes = nullptr;
    QLineEdit* txtNumSerie = nullptr;
    QLineEdit* txtNumIni = nullptr;
    QLineEdit* txtNumFin = nullptr;
    QComboBox* cmbImporte = nullptr;
    QLineEdit* txtImpIni = nullptr;
    QLineEdit* txtImpFin = nullptr;
    QLabel* lblPestana[2] = {nullptr, nullptr};
    QWidget* pctSel[2] = {nullptr, nullptr};
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* lblTotBase = nullptr;
    QLabel* lblTotImp = nullptr;
    QLabel* lblTotal = nullptr;
    platform::Grid* Grid = nullptr;
};

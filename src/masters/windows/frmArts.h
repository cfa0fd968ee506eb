#pragma once
#include <optional>
#include <QVariantMap>
#include <QWidget>
#include <functional>

#include "dialogs/windows/frmFoto.h"

#include "masters/Arts_Precios.h"
#include "masters/CArts.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPlainTextEdit;
class QPushButton;

namespace Arts {
class Linea_Documento;
}
namespace form_support {
class FormKeys;
}

// "Artículos": the article card. Mode (iMision) 1 a plain card, 2 a new article for a document
// line (handed back through Arts::Linea_Documento), 3 a stored article opened from a list.
// The second catalogue's card (frmArtsExt) is this card on its table.
class frmArts : public QWidget, public frmFoto::Destino {
    Q_OBJECT
public:
    // The dialogs of other areas the card opens, installed by them: the price rule (it works on
    // the card's prices, then calls Refresca_Precios), the composite components, the lots and
    // serial numbers (code, what is specified, current stock). A button without its dialog hides.
    struct Dialogos {
        std::function<void(frmArts&)> Calcular_Precios;
        std::function<void(frmArts&)> Compuestos;
        std::function<void(const QString&, int, double)> Lotes;
    };
    static Dialogos& Dialogos_Ficha();

    // The open card, or nullptr.
    static frmArts* Instancia();
    // Mode 1: the card from the menus.
    static frmArts* Entrar(QMdiArea* area = nullptr);
    // Mode 3: a stored article from a list; `nueva` closes an open card first.
    static frmArts* Entrar_Articulo(qint32 cint, bool nueva = false, QMdiArea* area = nullptr);
    // Mode 1 on a stored article whose purchase price a purchase line changed: the card shows it
    // with the line's price in the purchase box.
    static frmArts* Entrar_Precio_Compra(qint32 cint, double precio, QMdiArea* area = nullptr);
    // Mode 2: a new article for row `fila` of a document line; the line's code, concept and
    // price text, and the document's party (the supplier of a purchase).
    static frmArts* Entrar_Linea(Arts::Linea_Documento* editor, int fila, const QString& codigo,
                                 const QString& concepto, const QString& precio, const QString& parte,
                                 QMdiArea* area = nullptr);
    // A document window that closes: an open card no longer writes into its line.
    static void Olvida_Linea(const Arts::Linea_Documento* editor);

    explicit frmArts(QWidget* parent = nullptr);
    ~frmArts() override;

    int iMision = 1;
    int iPos = 0;
    qint32 CodInt_Actual = -1;

    // The stored article of that number on the card (a number no row has makes it a new one).
    void Muestra(qint32 codigoPrivado);
    // Empties the card for a new article (the next automatic code proposed).
    void Restaura();
    // The message of the first check the card fails, "" when it may be saved.
    QString Valida();
    // The accept command (Aceptar, F6, Enter in "maximas").
    void Acepta_Articulo();

    // The price rule on the card's boxes (Arts::Precios_Ficha::ActualizaPrecios); the box written
    // last takes the focus.
    void ActualizaPrecios(int Corrector, int Opcion, double Porcentaje);
    // The file the card saves into.
    Arts::Catalogo Catalogo() const { return m_catalogo; }
    // The card's prices, for the price rule; the boxes shown again afterwards.
    Arts::Precios_Ficha& Precios() { return m_precios; }
    void Refresca_Precios() { Muestra_Precios(); }
    // A price box's text as if typed there (its pair follows); the box itself.
    void Pon_Precio(Arts::Precios_Ficha::Caja caja, const QString& texto);
    QLineEdit* caja(Arts::Precios_Ficha::Caja c) const;
    // The composite components saved with the article.
    CArts::Compuesto& Compuesto() { return m_compuesto; }

    // Draws the picture of lblRuta in the frame (hides it and the show-large button without one).
    void Dibuja_Imagen();
    // The picture chooser's answer.
    void Recibe_Ruta(const QString& ruta) override;
    void Borra_Ruta() override;

protected:
    frmArts(Arts::Catalogo catalogo, QWidget* parent);
    // A stored article from a list: the captions of a stored article, then the article shown.
    void Abre_Articulo(qint32 cint, bool nueva);
    // The search list of this catalogue, read again after a change made from it.
    virtual void Refresca_Busqueda();
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Construye();
    void Carga();
    void Rellena_Unidades();
    void Rellena_Listas();
    // The tax lists from the rate table, their default entries chosen and their layout; with
    // `recalcula` the prices follow the entries chosen.
    void Rellena_Impuestos(bool recalcula);
    // The purchase list shows the purchase tax the sale tax left.
    void Sigue_Impuesto_Compra();
    void Busca(bool porCodigo);
    bool Graba();
    void Limpia_Tras_Grabar();
    void Borra(int boton);
    void cmdAdd_Click();
    void Muestra_Precios();
    void Muestra_Lotes();

    const Arts::Catalogo m_catalogo;
    Arts::Precios_Ficha m_precios;
    CArts::Compuesto m_compuesto;
    // The stock shown when the article was loaded (Null as 0); unset for a new article.
    std::optional<double> m_existenciasMostradas;
    std::optional<QVariantMap> m_leida;   // the stored row as shown
    std::optional<std::vector<Fichas::Fila>> m_nivelesLeidos;   // its stored level prices
    std::optional<std::vector<CArts::Componente>> m_componentesLeidos;   // its stored component lines
    Arts::Linea_Documento* m_editor = nullptr;
    QString Mascara_Codigo;
    bool Busqueda_Activa = true;
    bool Repite_Conceptos = false;
    bool m_muestra = false;   // boxes filled by the card itself, not typed
    bool Trabaja_REBU = false;   // the shop works under the second-hand goods scheme

    QLineEdit *codigo = nullptr, *concepto = nullptr, *txtReferencia = nullptr;
    QPlainTextEdit* observaciones = nullptr;
    QComboBox *marca = nullptr, *familia = nullptr, *proveedor = nullptr;
    QLineEdit *actuales = nullptr, *minimas = nullptr, *maximas = nullptr;
    QCheckBox *control = nullptr, *chRebaja = nullptr, *Check1 = nullptr, *chEspecifica = nullptr;
    QComboBox *cmbEspecifica = nullptr, *cmbUMedida = nullptr, *cmbImpVenta = nullptr, *cmbImpCompra = nullptr,
              *cmbNivelP = nullptr;
    QLineEdit *txtPeso = nullptr, *pvp = nullptr, *pvpImp = nullptr, *puc = nullptr, *pucimp = nullptr;
    QFrame* Picture2 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel *Label8 = nullptr, *Label9 = nullptr, *lblRuta = nullptr, *codOculto = nullptr, *Label4 = nullptr,
           *Label10 = nullptr, *Label5 = nullptr, *lblImpVenta = nullptr, *lblImpCompra = nullptr,
           *lblCode39 = nullptr;
    QPushButton *cmdOk = nullptr, *Command7 = nullptr, *cmdClose = nullptr, *cmdAdd = nullptr, *Command1 = nullptr,
                *Command2 = nullptr, *Command6 = nullptr, *Command12 = nullptr, *cmdLotes = nullptr,
                *Command3 = nullptr, *Command4 = nullptr, *Command5 = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
};

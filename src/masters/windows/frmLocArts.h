#pragma once
#include <QWidget>
#include <functional>

#include "masters/LocArts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMdiArea;
class QPushButton;

namespace Arts {
class Destino_Articulo;
struct Articulo_Elegido;
}
namespace form_support {
class FormKeys;
}
namespace platform {
class Grid;
}

// "Localización de Artículos": the article search. iMision 0 opens the chosen article in the
// card; any other value hands it to `Destino` (the window that opened the search) and closes.
class frmLocArts : public QWidget {
    Q_OBJECT
public:
    // The windows of other areas the search opens, installed by them: labels for the listed
    // articles (the grid and its quantity column), the number of shops and the stock in the other
    // shops. A button or link without its window stays hidden.
    struct Dialogos {
        std::function<void(platform::Grid&, int)> Etiquetas;
        std::function<int()> Numero_Tiendas;
        std::function<void(platform::Grid&)> Existencias;
    };
    static Dialogos& Dialogos_Busqueda();

    // The open search, or nullptr.
    static frmLocArts* Instancia();
    // Shows the search (a new one loads and lists every article in `Orden`).
    static frmLocArts* Entrar(const QString& Orden, int iMision = 0, Arts::Destino_Articulo* destino = nullptr,
                              QMdiArea* area = nullptr);
    // The read-only lists of the menus: no delete and no consult button.
    static frmLocArts* Entrar_Lista(const QString& Orden, QMdiArea* area = nullptr);

    explicit frmLocArts(QWidget* parent = nullptr);
    ~frmLocArts() override;

    QString Orden = QStringLiteral("Concepto");
    int iMision = 0;
    Arts::Destino_Articulo* Destino = nullptr;

    // Searches with the filters and fills the grid.
    void Localizar();
    // Opened on a concept that several articles share: the concept in its filter, the notice
    // "Existe más de un artículo con dicho concepto. Seleccione el adecuado." shown (in place
    // of the link to the other shops) and the articles that hold it listed.
    void Avisa_Concepto_Repetido(const QString& concepto);
    void Busca_Articulos();
    void Entrega_Articulo();
    void Entrega_Articulo_Consulta();
    void Borra_Articulo();
    void Imprime();
    void Exporta_Lista();

protected:
    using Etiquetas_Busqueda = std::function<void(platform::Grid&, int)>;
    // The search over another article file under its own name; `etiquetas` is the labels window
    // its area installs (the button hides without one).
    frmLocArts(Arts::Catalogo cat, const QString& nombre, const Etiquetas_Busqueda& etiquetas, QWidget* parent);
    // Takes the opener's order, mode and receiver; a new search (`nueva`) lists and shows first.
    void Muestra(bool nueva, const QString& orden, int mision, Arts::Destino_Articulo* destino, QMdiArea* area);
    // Mode 0: the chosen article on the file's card.
    virtual void Abre_Ficha(const Arts::Articulo_Elegido& a, bool consulta);
    bool Es_Catalogo() const { return m_catalogo == Arts::Catalogo::ArtsExt; }
    void showEvent(QShowEvent* e) override;

private:
    void Construye();
    void Configura_Rejilla();
    // A search with the wait pointer; nothing found leaves one empty row chosen.
    void Busca_Con_Fila_Vacia();
    LocArts::Filtros filtros() const;
    // The chosen row's article, nullopt (after the message) when no article row is chosen.
    bool Fila_Valida();
    void Entrega(bool consulta);
    bool eventFilter(QObject* o, QEvent* e) override;

protected:
    QComboBox *cmbConcepto = nullptr, *cmbCodigo = nullptr, *cmbMarca = nullptr, *cmbFamilia = nullptr,
              *cmbProveedor = nullptr;
    QCheckBox *Check1 = nullptr, *Check2 = nullptr;
    platform::Grid* Grid = nullptr;
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command5 = nullptr, *Command6 = nullptr, *Command7 = nullptr, *Command8 = nullptr;
    QLabel* Label2 = nullptr;

private:
    form_support::FormKeys* m_teclas = nullptr;
    Arts::Catalogo m_catalogo = Arts::Catalogo::Arts;
    const Etiquetas_Busqueda* m_etiquetas = nullptr;
    bool bPrimeraVez = true;
    bool m_enlaceTiendas = false;   // Label2 is the link to the other shops' stock
    bool m_buscado = false;
    int iColor = 1;
};

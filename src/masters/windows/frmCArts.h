#pragma once
#include <QPointer>
#include <QWidget>

#include "masters/Arts_Entrega.h"
#include "masters/CArts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QRadioButton;
class QStringListModel;
class frmArts;

namespace form_support {
class FormKeys;
}
namespace platform {
class Grid;
}

// "Componentes de artículo": the components of the article on the card, composite or
// partitioned. It edits the card's CArts::Compuesto and writes it back only on accept; the card
// saves it with the article.
class frmCArts : public QWidget, public Arts::Destino_Articulo {
    Q_OBJECT
public:
    // The card's components button opens this window.
    static void Instala();
    // The open window, or nullptr.
    static frmCArts* Instancia();
    // Opens the window on the card's components (a window already open is closed first).
    static frmCArts* Entrar(frmArts& ficha, QMdiArea* area = nullptr);

    explicit frmCArts(QWidget* parent = nullptr);

    // The entry row into the grid (appended, or over the row taken for editing).
    void Introduce_Componente();
    // A click on a grid row: delete it, or take it into the entry row.
    void Pulsa_Fila(int fila);
    // The accept command (Aceptar, F6).
    void Acepta_Componentes();
    // The prices of the grid's components into the price labels.
    void Calcula_Precios();

    // The article chosen in the search goes into the entry row.
    void Recibe_Articulo(const Arts::Articulo_Elegido& articulo, bool consulta) override;

private:
    void Construye();
    void Muestra(const CArts::Compuesto& compuesto);
    void Ajusta_Controles();
    void Prepara_Grid();
    void Limpia_Linea();
    void Rellena_Concepto();
    void Rellena_Codigo();
    std::vector<CArts::Componente> Componentes() const;
    int Tipo() const;
    bool eventFilter(QObject* o, QEvent* e) override;

    QPointer<frmArts> m_ficha;
    int Fila_Editada = -1;

    QRadioButton *Option1 = nullptr, *Option2 = nullptr;
    QLabel *Label6 = nullptr, *Label9 = nullptr, *Label4 = nullptr, *Label7 = nullptr, *Label8 = nullptr,
           *Label11 = nullptr, *Label1 = nullptr, *Label3 = nullptr, *Label2 = nullptr, *Label5 = nullptr;
    QLineEdit *txtOrig = nullptr, *txtUds = nullptr, *txtValor = nullptr;
    QComboBox *cmbCodigo = nullptr, *cmbConcepto = nullptr, *cmbPrecios = nullptr, *cmbConceptos = nullptr;
    QStringListModel *m_codigos = nullptr, *m_conceptos = nullptr;
    QPushButton *Command5 = nullptr, *Picture3 = nullptr, *cmdOk = nullptr, *Command7 = nullptr;
    platform::Grid* Grid = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
};

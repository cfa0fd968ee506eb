#pragma once
#include <QWidget>
#include <vector>

#include "labels/Etiquetas.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace platform {
class Grid;
}

// "Impresión de etiquetas": price labels of a list of articles on sheets of labels.
class frmEtiquetas : public QWidget {
    Q_OBJECT
public:
    // From a search grid (row 0 the heading; code in column 2, concept in 3, the units in ColUds,
    // one each when -1) of an article file: one label for each article, one for each unit on
    // "Una por unidad". Replaces the list of the open window or opens a new one.
    static frmEtiquetas* Entrar(platform::Grid& oGrid, int ColUds, Arts::Catalogo catalogo = Arts::Catalogo::Arts);
    // From a document's lines (the last row is the entry row): codes checked, references
    // translated, one label for each line, one for each unit on "Una por unidad".
    static frmEtiquetas* Entrar_Compras(platform::Grid& oGrid);
    // The open window, or nullptr.
    static frmEtiquetas* Instancia();
    // Installs the window in the searches of both article files.
    static void Instala();

    explicit frmEtiquetas(QWidget* parent = nullptr);
    ~frmEtiquetas() override;

    // Prints every label of the list with the chosen layout from that row and column (from 1).
    void Imprimir(int FilaIni, int ColumnaIni);
    // The layout choice kept in step by the list of layouts.
    void Anade_Configuracion(const QString& nombre);
    void Quita_Configuracion(int posicion);

    // Replaces the list, loads the layout choice and clears the row being edited.
    void Carga(const std::vector<Etiquetas::Fila>& filas);
    std::vector<Etiquetas::Fila> Lista() const;

private:
    void Prepara_Grid();
    void Pon_Filas(const std::vector<Etiquetas::Fila>& filas);
    void Carga_Lista_Etiquetas();
    void Clic_Fila(int fila);
    void Elimina_Fila(int fila);
    void Introduce_Cantidad();
    void Asigna_Cantidad();
    // Every row gets one label for each of its units.
    void Una_Por_Unidad();
    void Imprime_Pulsado();
    void Termina_Cambio();

    int Fila_Seleccionada = -1;
    Arts::Catalogo m_catalogo = Arts::Catalogo::Arts;
    QLabel* txtCodigo = nullptr;
    QLabel* txtConcepto = nullptr;
    QLineEdit* txtCantidad = nullptr;
    QLineEdit* txtDefecto = nullptr;
    QLineEdit* txtXIni = nullptr;
    QLineEdit* txtYIni = nullptr;
    QComboBox* cmbLista = nullptr;
    platform::Grid* Grid = nullptr;
};

#pragma once
#include <QWidget>
#include <optional>

#include "importer/Importacion.h"
#include "importer/Rorozuz.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class FileListBox;
class ListaCarpetas;
namespace platform {
class Grid;
}

// The import window: 1, the workbook; 2, the fields matched to the sheet's columns over a
// preview; 3, the run. Steps only go forward.
class frmRorozuz : public QWidget {
    Q_OBJECT
public:
    explicit frmRorozuz(QWidget* parent = nullptr);

    // Opens the window at step 1 for a database, table and configuration of the data folder.
    // Their names are checked first: on a failure (told) the window is left as it was, false.
    bool Entrar(const QString& NombreBD_Entrada, const QString& NombreRS_Entrada, const QString& NombreConf);

    void Muestra_Paso(int n);
    bool Comprueba_Paso();
    void Avanza_Paso();
    bool Comprueba_Fichero();
    void Muestra_Vista_Previa();
    void Prepara_Rejilla_Correspondencias();

    int Paso = 1;
    QString Ruta_Libro;
    Rorozuz::Destino Destino;
    // The result of the last run.
    Rorozuz::Resultado_Importacion Resultado;
    bool Importando() const { return m_importando; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CmdOk_Click();
    void Picture2_Click();
    void Picture1_Click();
    void Grid2_SelChange();
    void muestraLista(QComboBox* lista, const QStringList& textos);
    bool avance(int fila, Rorozuz::Fase fase);

    QWidget* pctFrame[3] = {};
    ListaCarpetas* Dir1 = nullptr;
    FileListBox* File1 = nullptr;
    QLineEdit* txtRuta = nullptr;
    platform::Grid* Grid = nullptr;
    platform::Grid* Grid2 = nullptr;
    QComboBox* cmbCampos = nullptr;
    QComboBox* cmbColumnas = nullptr;
    QLabel* Label6 = nullptr;
    QWidget* pctBar = nullptr;
    QPlainTextEdit* txtErrores = nullptr;
    QPushButton* CmdOk = nullptr;
    QPushButton* Command7 = nullptr;
    QStringList m_campos;     // the field list's entries
    QStringList m_columnas;   // the column list's entries
    bool m_importando = false;
    bool m_cerrar = false;    // closing was asked during the run
};

#pragma once
#include <QDialog>
#include <functional>
#include <vector>

#include "documents/Fuentes.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The fonts and colours of the printed elements of one layout: a list of the elements, the
// face, size, style and colour of the chosen one, and its sample.
class frmFuentes : public QDialog {
    Q_OBJECT
public:
    // For the layout file `Fichero_Entrada` (its fonts file is "tl" + that name).
    explicit frmFuentes(const QString& Fichero_Entrada, QWidget* parent = nullptr);

    // Opens the window modally.
    static void Entrar(const QString& Fichero_Entrada, QWidget* parent = nullptr);
    // The colour picker the "Color" button opens (tests replace it); gives the previous one back.
    using Selector = std::function<qint64(QWidget*)>;
    static Selector Fija_Selector_Color(Selector selector);

    void Muestra_Fuentes();
    // Accept (F6, Command2): the face and size being typed count; the file is written whole.
    // A size that is no number from 1 to 1000, or a file that cannot be written, is told and
    // the window stays open.
    void Acepta();

    const std::vector<Fuentes::Elemento>& Elementos() const { return m_elementos; }

    QListWidget* lstElementos;
    QFrame* Frame1;
    QComboBox* cmbTipo;
    QLineEdit* txtTamano;
    QCheckBox* chNegrita;
    QCheckBox* chCursiva;
    QCheckBox* chSubrayada;
    QLabel* lblColor;
    QLabel* lblMuestra;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;

private:
    void Muestra_Elemento(int fila);
    bool Toma_Cajas();
    void Actualiza_Muestra();
    void Elige_Color();

    QString m_fichero;
    std::vector<Fuentes::Elemento> m_elementos;
    int m_actual = -1;
    bool m_mostrando = false;
};

#pragma once
#include <QDialog>
#include <QStringList>

class QLabel;

// The popup chooser of the print target: "Vista Previa", "Generar fichero PDF" and every
// installed printer, one row each; the current one in red. A click anywhere on a row picks it;
// the close box picks nothing.
class frmSelImpresora : public QDialog {
    Q_OBJECT
public:
    frmSelImpresora(const QStringList& entradas, QWidget* parent = nullptr);

    // Shows the chooser over the printers installed now; the picked entry (Impresora_Defecto
    // when none) becomes the main window's target (its label and list). Returns that text.
    static QString Selecciona_Impresora(const QString& Impresora_Defecto);
    static QString Selecciona_Impresora(const QString& Impresora_Defecto, const QStringList& instaladas);

    // The window's outer height for `entradas` rows, in twips (title bar included).
    static int Alto_Ventana(int entradas) { return 570 + 790 * entradas; }

    QString Nombre_Impresora;
    QString Encabezado;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    QStringList m_entradas;
    QList<QLabel*> m_captions;
};

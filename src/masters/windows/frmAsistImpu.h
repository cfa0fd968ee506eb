#pragma once
#include <QDialog>
#include <map>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiArea;

// "Asistente para la configuración de impuestos": the preset rates, the default rate, the name
// of the main tax and the second-hand scheme flag. The logic is in AsistImpu::
// (masters/AsistImpu.h).
class frmAsistImpu : public QDialog {
    Q_OBJECT
public:
    // Prepares the tax tables, fills the assistant and shows it modally. The rates editor it may
    // open goes into `area` when one is given.
    static void Entrar(QMdiArea* area = nullptr, QWidget* parent = nullptr);

    explicit frmAsistImpu(QWidget* parent = nullptr);
    ~frmAsistImpu() override;

    // Fills the window from the data and arms the rate boxes.
    void Carga();
    // Whether the assistant asked for the rates editor when it closed.
    bool Pide_Editor() const { return m_pideEditor; }

private:
    void Construye();
    void Check1_Click();
    void Muestra_Combo();
    std::vector<int> Marcadas() const;
    void Acepta();

    std::map<int, QCheckBox*> Check1;   // indices 2 to 6
    QComboBox* Combo2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtImpuesto = nullptr;
    QCheckBox* chREBU = nullptr;
    bool m_listo = false;
    bool m_pideEditor = false;
};

#pragma once
#include <QDialog>

class QComboBox;

// "Seleccione la serie": the series whose print layouts or ticket settings are to be edited.
class frmFijaSerie : public QDialog {
    Q_OBJECT
public:
    // Asks for a series when there are two or more (the default one chosen first) and returns
    // the choice; "" when closed without accepting, or without asking when there is one series
    // or none.
    static QString Devuelve_Serie(QWidget* parent = nullptr);

    explicit frmFijaSerie(QWidget* parent = nullptr);
    ~frmFijaSerie() override;

    // Fills the series list; the number of series.
    int Rellena_Series();
    QString Serie_Elegida() const { return m_serie; }

private:
    void Acepta();

    QComboBox* cmbSerie = nullptr;
    QString m_serie;
};

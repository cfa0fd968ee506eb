#pragma once
#include <QDialog>
#include <vector>

#include "masters/Impu.h"
#include "masters/windows/ventanas_series.h"

class QComboBox;
class QLabel;
class QLineEdit;

// "Configuración de impuestos": the taxes of every series (table Impuestos). The readers are in
// Impu:: (masters/Impu.h).
class frmImpu : public QDialog {
    Q_OBJECT
public:
    // Loads the window and shows it modally; returns when it closes.
    static void Entrar(QWidget* parent = nullptr);

    explicit frmImpu(QWidget* parent = nullptr);
    ~frmImpu() override;

    const std::vector<Impu::Entrada>& Entradas() const { return m_entradas; }
    QString Serie_Mostrada() const { return m_serie; }

private:
    void Construye();
    void Muestra_Serie(const QString& serie);
    // The boxes into the shown series's entry; false, after the message, when a rate holds no number.
    bool Recoge_Cajas();
    int Entrada_De(const QString& serie) const;
    void Graba();

    std::vector<Impu::Entrada> m_entradas;
    QString m_serie;
    bool m_cargada = false;
    masters::Combo_Series m_series{};
    QComboBox* cmbSerie = nullptr;
    QLineEdit* txtNombreImp1 = nullptr;
    QLineEdit* txtTasaImp1 = nullptr;
    QLineEdit* txtTasaImp1C = nullptr;
    QLineEdit* txtNombreImp2 = nullptr;
    QLineEdit* txtTasaImp2 = nullptr;
    QLineEdit* txtTasaImp2C = nullptr;
    QLineEdit* txtNomRet = nullptr;
    QLineEdit* txtRet = nullptr;
};

#pragma once
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

// The month calendar that fills the date boxes: a click on a day closes it with that date.
class frmCalendar : public QDialog {
    Q_OBJECT
public:
    explicit frmCalendar(QWidget* parent = nullptr);

    // Shows the calendar on the date of the text (today when it is no date) and returns the date
    // it holds when it closes, as "dd/mm/yyyy": the start date when nothing was chosen.
    static QString Devuelve_Fecha(const QString& Fecha_Entrada);
    // The same over a date box: its text changes only when a date is accepted.
    static void Fija_Fecha(QLineEdit* Objeto);

    // The date held (the day as a real date of the month shown) and whether one was accepted.
    QString fecha() const;
    bool aceptada() const { return !m_noAceptada; }
    void fijaFecha(int dia, int mes, int ano);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Shows the calendar from a start text; true when a date was accepted.
    static bool muestra(const QString& inicio, QString* fecha);
    void Construye_Calendario();
    void Dibuja_Mes();
    void eligeDia(int celda);
    void cambiaAno(int paso);
    void hoy();

    std::array<QLabel*, 43> m_dias{};
    std::array<QLabel*, 13> m_meses{};
    std::array<QLabel*, 8> m_nombres{};
    std::array<QLabel*, 2> m_flechas{};
    QLabel* m_lblAno = nullptr;
    QWidget* m_panel = nullptr;
    QWidget* m_pctMes = nullptr;
    QWidget* m_pctCalendar = nullptr;
    QPushButton* m_cmdHoy = nullptr;
    QPushButton* m_cmdOk = nullptr;
    QPushButton* m_command7 = nullptr;
    int m_dia = 1;
    int m_mes = 1;
    int m_ano = 2000;
    bool m_noAceptada = true;
};

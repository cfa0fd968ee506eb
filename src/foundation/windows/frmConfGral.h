#pragma once
#include <QWidget>
#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QScrollArea;

namespace form_support {
class FormKeys;
}

// "Configuraciones Generales": edits "Conf_Gral.ini", the closing flags of "IniCierres.ini"
// and the server folder of "Conf_Red.ini". The settings getters are in ConfGral_ajustes.h.
class frmConfGral : public QWidget {
    Q_OBJECT
public:
    // Shows the window without waiting, as a child window of `area` when one is given; when it
    // is open already, brings it to the front.
    static frmConfGral* Mostrar(QMdiArea* area = nullptr);
    // The open window, or nullptr.
    static frmConfGral* Instancia();

    // Builds and loads the window (Form_Load).
    explicit frmConfGral(QWidget* parent = nullptr);
    ~frmConfGral() override;

    // A tab another area brings (the shop's identity), tab 7: `crea` builds its panel holding the
    // stored values; `graba` stores what the panel holds when the window is accepted, false when
    // it could not (platform::lastWriteError() tells why). Without it the tab is absent.
    struct Pestana_Instalada {
        QString titulo;
        std::function<QWidget*(QWidget* padre)> crea;
        std::function<bool(QWidget* panel)> graba;
    };
    static Pestana_Instalada& Pestana_Empresa();

    int Pestana_Actual() const { return m_pestana; }
    void Pestana_Click(int Index);

private:
    void Construye();
    QFrame* Nuevo_Panel(int pestana);
    void Carga_Bancos();
    void Muestra_Conf_Gral();
    void Muestra_Pestana();
    // False when "Conf_Red.ini" could not be written.
    bool Recoge_Conf_Gral();
    bool Graba_Cierres();
    void Acepta_Conf_Gral();
    void Cierra_Sin_Grabar();
    // Tabs 2 and 3; gives the code controls: format label, combo, "con:", digits, "dígitos.".
    std::vector<QWidget*> Panel_Codigos(int pestana, const std::array<const char*, 7>& nombres,
                                        const QString& repite, const QString& pide);
    void Habilita_Codigos(const std::vector<QWidget*>& controles, bool si);
    void Text2_Change();
    void Command3_Click();

    int m_pestana = 1;
    bool m_bancosLeidos = false;
    QWidget* m_contenedor = nullptr;
    QFrame* m_panel[8] = {};
    QPushButton* m_pestanaBoton[8] = {};
    QWidget* m_empresa = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QComboBox* Combo3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* txtResenaDto = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    std::vector<QWidget*> m_codigosClientes;
    std::vector<QWidget*> m_codigosProveedores;
    QCheckBox* Check[9] = {};
    QCheckBox* chArtsAlb = nullptr;
    QCheckBox* chCobroTotal = nullptr;
    std::vector<QCheckBox*> chBanco;   // element 0 is the hidden template
    QWidget* m_listaBancos = nullptr;
    QPushButton* Command3 = nullptr;
    form_support::FormKeys* m_teclas = nullptr;
};

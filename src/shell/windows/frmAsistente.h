#pragma once
#include <QWidget>
#include <functional>
#include <initializer_list>

class QCheckBox;
class QComboBox;
namespace Basico {
class Combo_Al_Desplegar;
}
class QGroupBox;
class QLabel;
class QMdiArea;
class QPushButton;

// "Asistente": shortcuts to the everyday tasks for a chosen customer or supplier, the master
// files, the cash, three desktop utilities, and the maker's or reseller's links. A child window
// of the main window, one at a time.
class frmAsistente : public QWidget {
    Q_OBJECT
public:
    explicit frmAsistente(QWidget* parent = nullptr);
    ~frmAsistente() override;

    // True while the window is loaded.
    static inline bool Utilizando = false;

    // Shows the window (filled, centred, focused) unless it is not to be shown at start and
    // `boFuerza` is false. The open window, or nullptr when nothing was shown.
    static frmAsistente* Entrar(bool boFuerza, QMdiArea* area = nullptr);
    // Whether it shows at start ("Asistente.ini" missing or 1); then the window is loaded and
    // its box ticked (which stores 1).
    static bool Muestra_Al_Inicio();
    // The open window, or nullptr.
    static frmAsistente* Abierta();

    // Sets the party box for the chosen document, keeping its text: its names are read when its
    // list opens.
    void Rellena_Clientes();
    // Opens the reseller's page, or the maker's.
    void Enlaza_Web_Distribuidor();

    void Crear_Documento();
    void Localizar_Documento();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Aplica_Permisos();
    void Rellena_Documentos();
    QPushButton* atajo(QGroupBox* grupo, const QString& nombre, const QString& texto, const QString& tip, int icono,
                       int left, int top, std::initializer_list<int> derechos, std::function<void()> accion);

    QGroupBox* m_frame1 = nullptr;
    QGroupBox* m_frame2 = nullptr;
    QGroupBox* m_frame3 = nullptr;
    QGroupBox* m_frame4 = nullptr;
    QComboBox* m_cmbDocumento = nullptr;
    Basico::Combo_Al_Desplegar* m_cmbClientes = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_label4 = nullptr;
    QLabel* m_label11 = nullptr;
    QLabel* m_image1 = nullptr;
    QCheckBox* m_check1 = nullptr;
};

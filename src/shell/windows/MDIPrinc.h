#pragma once
#include <QHash>
#include <QMainWindow>
#include <vector>

#include "shell/MenuBotones.h"

class QAction;
class QComboBox;
class QLabel;
class QMdiArea;
class QMenu;
class QToolButton;

// The main window: an MDI frame with the classic menu bar, the classic tool bar (Picture1) with
// the print-target list, and the side bar of large buttons (Picture2).
class MDIPrinc : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIPrinc(QWidget* parent = nullptr);
    ~MDIPrinc() override;
    QMdiArea* mdiArea() const { return m_area; }

    // The load step (Principal::Carga_Principal), run before the window is first shown. False
    // when it ended the program (update pending, program password not given).
    bool MDIForm_Load();

    // Hides the menus and buttons that the logged-in seller's profile does not grant. Only ever
    // hides (the final-discount report entry follows its table), so calling it again changes
    // nothing.
    void Muestra_Opciones();
    // Fills "Imprimir por:" from the installed printers and selects the current printer.
    void Carga_Impresoras();
    // Makes the chosen print target the current printer.
    void Fija_Impresora();

    // The first activation (Principal::Activa_Principal with this window's steps); only the
    // first call after Conecta_Servidor does anything. Run on the window's first activation.
    void MDIForm_Activate();
    // Fits the classic tool bar to a narrow window.
    void Ajusta_Barra();

    // Asks the default line discount and stores it.
    void Establece_Descuento_Defecto();
    // The barcode fast-entry dialog, once its area installs it.
    void Configura_Cursor();
    // Shows the currency and decimals settings modally.
    void Configura_Monedas();
    // The tax set-up assistant (its rates editor opens inside this window).
    void Configura_Impuestos();
    // Shows or hides the side bar of large buttons (Picture2) by the remembered answer to its
    // question, asking it (and remembering the answer) when none is remembered. The large-button
    // layout hides it without asking: its strip offers the same.
    void Muestra_Barra_Lateral();
    // The running design: the large-button strip (true) or the classic menu bar.
    bool disenoModerno() const { return m_disenoModerno; }
    // The screen's width in pixels, as the start measures it.
    static int anchoPantalla();

    // The large-button strip (contMenus): built once, by the first activation, from the
    // logged-in seller's rights; Muestra_Menu shows one tab.
    void Construye_Menu_Botones();
    void Muestra_Menu(int Indice);
    const Principal::Tira_Menu& tira() const { return m_tira; }
    // A click on a large button: its tag's code runs through the command dispatcher.
    void Pulsa_Boton_Menu(const QString& tag);

    // Runs the command of a menu entry or button by its control name ("mnuSalir",
    // "butG(7)") after checking the seller's right for it. False when the right is refused or
    // the entry has no command yet.
    bool Ejecuta_Comando(const QString& nombre);

    // A menu entry (a menu's own action for a menu) by its control name, or nullptr.
    QAction* opcion(const QString& nombre) const;
    // A tool-bar or side-bar control by its name ("pctVentas", "pctMenuP(16)", "butG(3)").
    QWidget* control(const QString& nombre) const;
    // Left of a tool-bar group in twips.
    int izquierdaGrupo(const QString& nombre) const { return m_izquierda.value(nombre); }

protected:
    bool event(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // Closing asks first; Yes closes the program's other windows, each asking its own question,
    // then unloads the window and ends the program. A window that stays open keeps it running.
    void closeEvent(QCloseEvent* evento) override;

private:
    // The close question (and the closing program). True to unload.
    bool MDIForm_QueryUnload();
    // Closes the windows inside the frame and the program's other windows (the till), the one
    // in front first; false when one stayed open (its question answered "No").
    bool Cierra_Ventanas();
    // The exit sequence, then the end of the program.
    void MDIForm_Unload();
    void Disposicion_Menus(bool botonesGrandes);

    void creaMenus();
    void llenaMenu(QMenu* menu);
    void creaBarra(QWidget* contenido);
    void creaBarraLateral();
    QToolButton* creaBoton(QWidget* padre, const QString& nombre, const QString& texto,
                           const QString& tip);
    void refrescaDestinos();
    void creaTira(QWidget* contenido);
    void colorTira();
    Principal::Tira_Menu calculaTira() const;
    void colocaTira();
    QLabel* etiquetaTira(const QString& nombre);
    void oculta(const QString& nombre);

    QMdiArea* m_area = nullptr;
    QComboBox* m_cmbImpresora = nullptr;
    QHash<QString, QAction*> m_opciones;
    // Each menu's entries in order, until it first opens (llenaMenu).
    QHash<QMenu*, QList<QAction*>> m_porLlenar;
    QHash<QString, QWidget*> m_controles;
    QHash<QString, int> m_izquierda;   // tool-bar groups, twips
    bool m_descargada = false;
    bool m_disenoModerno = false;
    bool m_disenoElegido = false;   // the start chose the design (Disposicion_Menus)
    QWidget* m_contMenus = nullptr;
    Principal::Tira_Menu m_tira;
    std::vector<QLabel*> m_lblMenu, m_pctMenu, m_lblFrame, m_lblFondo, m_pctBoton;
};

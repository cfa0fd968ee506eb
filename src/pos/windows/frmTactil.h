#pragma once
#include <QPointer>
#include <QSize>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/file_mark.h"
#include "pos/Tactil.h"
#include "pos/Tactil_Disposicion.h"

class EtiquetaTactil;
class QComboBox;
class QLineEdit;
class QPushButton;

// The touch till: a borderless full-width window on which a seller rings up one ticket at a time
// with large buttons. One window for the run; its ticket (Tactil::Ticket) outlives it.
class frmTactil : public QWidget {
    Q_OBJECT
public:
    // Opens the till on ticket Numero_Entrada (-1 for a new one) of Ano_Entrada and series
    // Serie_Entrada, laid out for the screen, and shows it.
    static frmTactil* Entrar(qint32 Numero_Entrada, int Ano_Entrada, const QString& Serie_Entrada);
    // The open till, or nullptr.
    static frmTactil* Abierto();
    // The till's ticket.
    static Tactil::Ticket& Ticket_Tactil();
    // The screen size the till lays itself out for, in twips (tests set 1024 x 768 pixels);
    // an empty size takes the primary screen's.
    static void Fija_Pantalla(const QSize& twips);
    // The opener the main window installs: a new ticket of the current year in the default series.
    static void Abre_Nuevo();
    // Installs Abre_Nuevo as the touch sales window of Basico::Aperturas(); while no classic
    // ticket window is installed, the sales entries open the till as well.
    static void Instala_Apertura();

    // Shows the ticket of the model again (after another window changed it).
    void Dibuja();
    // Loads Numero_Ticket of the model's series and year and shows it.
    void Muestra_Ticket();

    int Botones_Familias() const { return int(m_familias.size()); }
    int Botones_Articulos() const { return int(m_articulos.size()); }

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

public:
    ~frmTactil() override;

private:
    frmTactil();
    // A code into a line on the window's kept connection to the articles, with its statements
    // prepared once; opened again when "Ventas.mdb" is another file (restored, another folder).
    void Introduce_Codigo(Tactil::Ticket& t);
    // Settings read once while the window is open (read again after this program changes them).
    platform::SettingsHold m_ajustesRetenidos;
    quint64 m_generacionArticulos = 0;
    std::unique_ptr<platform::Database> m_conexionArticulos;
    std::unique_ptr<Tactil::Consultas_Codigo> m_consultasCodigo;
    QString m_rutaArticulos;
    std::optional<platform::FileMark> m_marcaArticulos;
    void construye();
    void aplica(const Tactil::Disposicion& d);
    // The family and article buttons made and laid out for their panels.
    void Crea_Botones_Familias(const Tactil::Panel_Botones& pb);
    void Crea_Botones_Articulos(const Tactil::Panel_Botones& pb);
    void Crea_Botones_Panel(int p, const Tactil::Panel_Botones& pb);
    void Carga_Lista_Series(const Tactil::Lista_Series& l);
    void Carga_Familias();
    void Carga_Articulos();
    // Fills a page of panel 0 (families) or 1 (articles): the buttons past the page's texts
    // hidden, button `Elegido` (from 0; -1 none) marked and disabled, arrows, range and count.
    void Llena_Panel(int Panel, const std::vector<QPushButton*>& Botones, const Tactil::Pagina_Panel& p, int Elegido);
    void Selecciona_Familia(int Indice);
    void Grid_Click(int Index);
    void pulsa(QWidget* control, std::function<void()> accion);
    void tecla(std::function<void(Tactil::Ticket&)> accion);
    void mensaje(const QString& texto);
    // Tells the error of a finished action, if any, and redraws.
    void Termina(const Tactil::Resultado& r);

    void cmdOk_Click();
    void cmdImprimir_Click();
    void cmdEspera_Click();
    void butEliminar_Click();
    void cmdCliente_Click();
    void cmdEmpleado_Click();
    void Buscador_Tickets();
    void Cambia_Fecha();
    void Deja_Modo_Tactil();
    // Whether the ticket on screen may give way to another: it has no lines left unsaved, or the
    // cashier says so to a question whose default keeps it.
    bool Deja_Ticket_En_Curso();

    bool m_sinPregunta = false;   // the close needs no question (already asked)
    QStringList m_dependientes;   // Lista_Dependientes
    int m_paginaFamilias = 1, m_familiaSeleccionada = 0, m_paginaFamiliaSeleccionada = 0, m_paginaArticulos = 1;
    QString m_familia;            // the chosen family's name
    std::vector<QPushButton*> m_familias, m_articulos;   // cmdFamilia(1..), cmdArticulo(1..)
    std::vector<EtiquetaTactil*> m_grid;                 // Grid(0..)

    QWidget *m_pctMarco = nullptr, *m_pctCommand = nullptr, *m_pctCalculadora = nullptr, *m_pctPropiedades = nullptr,
            *m_pctGrid = nullptr, *m_label2 = nullptr;
    std::array<QWidget*, 2> m_marcos {}, m_rejillas {}, m_avances {};
    std::array<std::array<QPushButton*, 2>, 2> m_avFlechas {};   // [panel][0 back, 1 forward]
    std::array<QLabel*, 2> m_rangos {}, m_totales {};
    std::array<QLabel*, 6> m_cabeceras {};
    std::array<QPushButton*, 2> m_cmdTicket {}, m_cmdFlecha {};
    EtiquetaTactil *m_lblNumero = nullptr, *m_lblFecha = nullptr, *m_lblNoTactil = nullptr;
    QLabel *m_lblCliente = nullptr, *m_lblDependiente = nullptr, *m_lblTotTotal = nullptr, *m_lblDetalles = nullptr,
           *m_label1 = nullptr;
    QComboBox *m_cmbSerie = nullptr, *m_cmbPago = nullptr;
    QLineEdit* m_txtVisor = nullptr;
    QPushButton *m_cmdOk = nullptr, *m_cmdCliente = nullptr, *m_cmdEspera = nullptr, *m_cmdEmpleado = nullptr,
                *m_command10 = nullptr, *m_cmdImprimir = nullptr, *m_command6 = nullptr, *m_command11 = nullptr,
                *m_butRestaurar = nullptr, *m_butEliminar = nullptr, *m_cmdCancel = nullptr, *m_command4 = nullptr,
                *m_command5 = nullptr;
};

/*
 * Shows a month as clickable labels and gives back a date as text. The state is m_dia, m_mes and
 * m_ano: clicks and fijaFecha change them, Dibuja_Mes repaints the labels from them, and fecha()
 * turns them into the result. Choosing a month or year keeps the window open, while a day, the
 * today button or the accept button closes it with m_noAceptada cleared. The static entries go
 * through muestra, which sets the start date, runs the dialog and reads both the date and that
 * flag.
 */
#include "dialogs/windows/frmCalendar.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>

#include "dialogs/Calendar.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/clock.h"

namespace {

// Template sizes in pixels (15 twips a pixel).
constexpr int Ancho_Dia = 65, Alto_Dia = 33;   // lblDia
constexpr int Alto_Nombre = 25;                // lblNombre
constexpr int Alto_Mes = 28;                   // lblMes
constexpr int Alto_Ano = 36;                   // lblAno
constexpr int Lado_Flecha = 32;                // pctFlecha
constexpr int Ancho_Hoy = 106, Alto_Hoy = 34;  // cmdHoy
constexpr int Margen = 3;                      // the panel's place in the window

const char* const Meses[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
const char* const Dias_Semana[] = {"L", "M", "X", "J", "V", "S", "D"};

const QColor Gris_Mes(224, 224, 224);
const QColor Amarillo(255, 255, 0);
const QColor Blanco(255, 255, 255);
const QColor Rojo(255, 0, 0);
const QColor Azul(0, 0, 255);
const QColor Azul_Oscuro(0, 0, 192);

// Sets the palette's Window colour as background, which shows because etiqueta() turns on the
// automatic background fill.
void pinta(QLabel* etiqueta, const QColor& fondo, const QColor& texto)
{
    QPalette paleta = etiqueta->palette();
    paleta.setColor(QPalette::Window, fondo);
    paleta.setColor(QPalette::WindowText, texto);
    etiqueta->setPalette(paleta);
}

QLabel* etiqueta(QWidget* padre, const QString& nombre, const QFont& fuente, Qt::Alignment alineacion = Qt::AlignCenter)
{
    auto* l = new QLabel(padre);
    l->setObjectName(nombre);
    l->setFont(fuente);
    l->setAlignment(alineacion);
    l->setAutoFillBackground(true);
    return l;
}

} // namespace

frmCalendar::frmCalendar(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCalendar"));
    setWindowTitle(QStringLiteral("Calendario"));
    const QDate hoy = platform::Clock::today();
    m_dia = hoy.day();
    m_mes = hoy.month();
    m_ano = hoy.year();

    // The labels must exist before Dibuja_Mes, which writes to them through the member arrays.
    Construye_Calendario();
    Dibuja_Mes();
    auto* teclas = new form_support::FormKeys(this);
    teclas->onPress(Qt::Key_Escape, [this] { reject(); });
}

void frmCalendar::Construye_Calendario()
{
    const QFont fuenteDia(QStringLiteral("Tahoma"), 14);
    QFont fuenteNombre(QStringLiteral("Tahoma"), 10);
    fuenteNombre.setBold(true);
    const QFont fuenteMes(QStringLiteral("Tahoma"), 12);
    QFont fuenteAno(QStringLiteral("Tahoma"), 14);
    fuenteAno.setBold(true);

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Calendario"));
    m_pctMes = new QWidget(m_panel);
    m_pctMes->setObjectName(QStringLiteral("pctMes"));
    m_pctCalendar = new QWidget(m_panel);
    m_pctCalendar->setObjectName(QStringLiteral("pctCalendar"));

    // Element 0 of each array is the hidden template.
    for (int i = 0; i <= 7; ++i) {
        m_nombres[i] = etiqueta(m_pctCalendar, QStringLiteral("lblNombre(%1)").arg(i), fuenteNombre);
        pinta(m_nombres[i], Qt::gray, Qt::white);
        // The template and the first weekday share x = 0; the seventh weekday falls at 65 * 6 =
        // 390.
        m_nombres[i]->setGeometry(Ancho_Dia * qMax(0, i - 1), 0, Ancho_Dia, Alto_Nombre);
        if (i > 0)
            m_nombres[i]->setText(QString::fromLatin1(Dias_Semana[i - 1]));
        m_nombres[i]->setVisible(i > 0);
    }
    for (int i = 0; i <= 42; ++i) {
        m_dias[i] = etiqueta(m_pctCalendar, QStringLiteral("lblDia(%1)").arg(i), fuenteDia);
        // Row 0 is left for the weekday names. Cell 1 goes to row 1, column 0; cell 8 to row 2,
        // column 0; cell 42 to row 6, column 6.
        const int fila = i == 0 ? 0 : (i - 1) / 7 + 1;
        const int columna = i == 0 ? 0 : (i - 1) % 7;
        m_dias[i]->setGeometry(Ancho_Dia * columna, Alto_Dia * fila, Ancho_Dia, Alto_Dia);
        m_dias[i]->setVisible(i > 0);
        m_dias[i]->installEventFilter(this);
    }
    // Seven rows: the names and six weeks, which hold the 42 cells. The size is 455 by 231 pixels;
    // the final position is set further down, once the month strip has its own.
    m_pctCalendar->setGeometry(0, 0, 7 * Ancho_Dia, 7 * Alto_Dia);

    const int anchoPanel = m_pctCalendar->width();
    // Whole division: 455 / 6 gives 75, so the six months take 450 pixels and 5 stay free at the
    // right.
    const int anchoMes = anchoPanel / 6;
    for (int i = 0; i <= 12; ++i) {
        m_meses[i] = etiqueta(m_pctMes, QStringLiteral("lblMes(%1)").arg(i), fuenteMes);
        pinta(m_meses[i], Gris_Mes, Azul_Oscuro);
        // Two rows of six: month 6 ends row 0 at column 5 and month 7 starts row 1 at column 0.
        const int fila = i == 0 ? 0 : (i - 1) / 6;
        const int columna = i == 0 ? 0 : (i - 1) % 6;
        m_meses[i]->setGeometry(anchoMes * columna, Alto_Mes * fila, anchoMes, Alto_Mes);
        if (i > 0)
            m_meses[i]->setText(QString::fromLatin1(Meses[i - 1]));
        m_meses[i]->setVisible(i > 0);
        m_meses[i]->installEventFilter(this);
    }
    m_pctMes->setGeometry(0, Alto_Ano, anchoPanel, 2 * Alto_Mes);

    m_lblAno = etiqueta(m_panel, QStringLiteral("lblAno"), fuenteAno);
    pinta(m_lblAno, palette().color(QPalette::Window), Azul_Oscuro);
    m_lblAno->setGeometry(Lado_Flecha, 0, anchoPanel - 2 * Lado_Flecha, Alto_Ano);
    const QStyle::StandardPixmap flechas[2] = {QStyle::SP_ArrowLeft, QStyle::SP_ArrowRight};
    for (int i = 0; i < 2; ++i) {
        // Index 0 is the left arrow and 1 the right one; eventFilter relies on this to choose the
        // direction.
        m_flechas[i] = etiqueta(m_panel, QStringLiteral("pctFlecha(%1)").arg(i), font());
        m_flechas[i]->setPixmap(style()->standardIcon(flechas[i]).pixmap(Lado_Flecha - 8));
        m_flechas[i]->setGeometry(i == 0 ? 0 : anchoPanel - Lado_Flecha, (Alto_Ano - Lado_Flecha) / 2, Lado_Flecha,
                                  Lado_Flecha);
        m_flechas[i]->installEventFilter(this);
    }
    m_lblAno->raise();

    // Placed from the top down: the year takes 36 pixels and the months 56, so the days start at
    // 92 and end at 323, where the today button goes.
    m_pctCalendar->move(0, m_pctMes->y() + m_pctMes->height());
    const int bajoCalendario = m_pctCalendar->y() + m_pctCalendar->height();
    m_cmdHoy = Basico::botonImagen(m_panel, QStringLiteral("cmdHoy"), QStringLiteral("Hoy"), QStyle::SP_BrowserReload);
    m_cmdHoy->setGeometry((anchoPanel - Ancho_Hoy) / 2, bajoCalendario, Ancho_Hoy, Alto_Hoy);
    m_panel->setGeometry(Margen, Margen, anchoPanel, bajoCalendario + Alto_Hoy);

    // The accept and cancel buttons go in a row under the panel, inside the window.
    m_command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    m_command7->setText(QStringLiteral("Cancelar"));
    m_cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    const int altoBoton = Alto_Hoy;
    const int anchoBoton = Ancho_Hoy;
    const int filaBotones = m_panel->y() + m_panel->height() + 7;
    // The buttons are set from the right edge with gaps of 7: cancel at x = 3 + 455 - 7 - 106 =
    // 345 and accept at 345 - 7 - 106 = 232.
    m_command7->setGeometry(m_panel->x() + anchoPanel - 7 - anchoBoton, filaBotones, anchoBoton, altoBoton);
    m_cmdOk->setGeometry(m_command7->x() - 7 - anchoBoton, filaBotones, anchoBoton, altoBoton);
    setFixedSize(anchoPanel + 2 * Margen, filaBotones + altoBoton + 7);

    connect(m_cmdHoy, &QPushButton::clicked, this, &frmCalendar::hoy);
    connect(m_cmdOk, &QPushButton::clicked, this, [this] {
        // The flag is cleared before closing because muestra reports acceptance from it and
        // ignores the result of exec().
        m_noAceptada = false;
        accept();
    });
    connect(m_command7, &QPushButton::clicked, this, &QDialog::reject);
}

void frmCalendar::Dibuja_Mes()
{
    const auto celdas = Calendar::Celdas_Mes(m_mes, m_ano);
    // The marked day is adjusted to the month shown without changing m_dia. With m_dia at 31,
    // passing through February and back to March marks 31 again.
    const int marcado = Calendar::Dia_Valido(m_dia, m_mes, m_ano);
    for (int i = 1; i <= 42; ++i) {
        const int dia = celdas[i - 1];
        // A zero is a cell outside the month. Its text must be cleared, since eligeDia tells
        // unused cells by their empty text.
        if (dia == 0) {
            m_dias[i]->clear();
            pinta(m_dias[i], Blanco, Azul);
            continue;
        }
        m_dias[i]->setText(QString::number(dia));
        const bool domingo = QDate(m_ano, m_mes, dia).dayOfWeek() == 7;
        // Background and text colour are chosen apart, so a marked Sunday is red on yellow.
        pinta(m_dias[i], dia == marcado ? Amarillo : Blanco, domingo ? Rojo : Azul);
    }
    for (int i = 1; i <= 12; ++i)
        pinta(m_meses[i], i == m_mes ? Amarillo : Gris_Mes, Azul_Oscuro);
    // Padded to four digits: 987 would show as 0987.
    m_lblAno->setText(QStringLiteral("%1").arg(m_ano, 4, 10, QLatin1Char('0')));
}

// Labels have no click signal, so the filter catches the release of the left button over them.
// Handled events return true and go no further; the rest pass to QDialog.
bool frmCalendar::eventFilter(QObject* objeto, QEvent* evento)
{
    // The type is tested first because the cast is valid only for a mouse event.
    if (evento->type() != QEvent::MouseButtonRelease
        || static_cast<QMouseEvent*>(evento)->button() != Qt::LeftButton)
        return QDialog::eventFilter(objeto, evento);
    for (int i = 1; i <= 42; ++i) {
        if (objeto == m_dias[i]) {
            eligeDia(i);
            return true;
        }
    }
    for (int i = 1; i <= 12; ++i) {
        if (objeto == m_meses[i]) {
            // The day and year stay as they were; Dibuja_Mes moves the highlight to the new month.
            m_mes = i;
            Dibuja_Mes();
            return true;
        }
    }
    if (objeto == m_flechas[0] || objeto == m_flechas[1]) {
        cambiaAno(objeto == m_flechas[1] ? 1 : -1);
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmCalendar::eligeDia(int celda)
{
    if (m_dias[celda]->text().isEmpty())
        return;
    // The label's text is the day number Dibuja_Mes wrote there, so no conversion from cell
    // position to day is needed.
    m_dia = m_dias[celda]->text().toInt();
    Dibuja_Mes();
    m_noAceptada = false;
    accept();
}

void frmCalendar::cambiaAno(int paso)
{
    // At either limit a further step leaves the year unchanged.
    m_ano = qBound(Calendar::Ano_Minimo, m_ano + paso, Calendar::Ano_Maximo);
    Dibuja_Mes();
}

void frmCalendar::hoy()
{
    const QDate hoy = platform::Clock::today();
    fijaFecha(hoy.day(), hoy.month(), hoy.year());
    m_noAceptada = false;
    accept();
}

// Stores the parts as given and repaints. A day the month lacks is dealt with when drawing and in
// fecha(), through Calendar::Dia_Valido.
void frmCalendar::fijaFecha(int dia, int mes, int ano)
{
    m_dia = dia;
    m_mes = mes;
    m_ano = ano;
    Dibuja_Mes();
}

QString frmCalendar::fecha() const
{
    return Calendar::Texto_Fecha(Calendar::Dia_Valido(m_dia, m_mes, m_ano), m_mes, m_ano);
}

bool frmCalendar::muestra(const QString& inicio, QString* fecha)
{
    frmCalendar calendario(Basico::ventanaDialogos());
    // A text that cannot be read as a date starts the calendar on today.
    const QDate dia = Calendar::Lee_Fecha(inicio).value_or(platform::Clock::today());
    calendario.fijaFecha(dia.day(), dia.month(), dia.year());
    calendario.m_noAceptada = true;
    Basico::Centra_Formulario(&calendario);
    calendario.exec();
    *fecha = calendario.fecha();
    // The date is handed over even after a cancel, so callers that must not change anything then
    // have to look at this result, as Fija_Fecha does.
    return calendario.aceptada();
}

QString frmCalendar::Devuelve_Fecha(const QString& Fecha_Entrada)
{
    QString fecha;
    muestra(Fecha_Entrada, &fecha);
    return fecha;
}

void frmCalendar::Fija_Fecha(QLineEdit* Objeto)
{
    QString fecha;
    // A null box is ruled out first, so the calendar is not shown for it.
    if (Objeto && muestra(Objeto->text(), &fecha))
        Objeto->setText(fecha);
}

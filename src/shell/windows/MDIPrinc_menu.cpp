/*
 * Builds, places and repaints the strip of large buttons, a set of labels that mirror the layout
 * held in m_tira. creaTira makes the hidden container, Construye_Menu_Botones computes the layout
 * and creates the labels, colocaTira gives them their rectangles and Muestra_Menu brings one tab
 * to the front. After that eventFilter drives the strip: a change of width computes the layout
 * again, and mouse events on the labels become tab changes, commands, the printer choice or the
 * exit. The layout's lists count from 1 and the label vectors from 0, so element i is painted by
 * label i - 1.
 */
#include "shell/windows/MDIPrinc.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>

#include "foundation/globales.h"
#include "masters/Vendedores.h"
#include "platform/geometry.h"
#include "platform/windows/twips.h"
#include "shell/Impresion.h"
#include "shell/Botones_Diseno.h"
#include "shell/Inicio.h"
#include "shell/windows/frmSelImpresora.h"
#include "shell/windows/imagenes_menu.h"
#include "shell/windows/mdDiseno.h"

// The large-button strip: Principal::Tira_Menu computes it, these steps paint it.

namespace {

// Style sheet colours. kAzulMenu paints both the chosen tab and the panels, so the two look
// joined; kAzulFondo paints the frames; kFondoTira is shared by the strip and the tabs not chosen,
// which therefore blend into it.
const QString kAzulMenu = QStringLiteral("rgb(128, 128, 255)");
const QString kAzulFondo = QStringLiteral("rgb(192, 192, 255)");
const QString kFondoTira = QStringLiteral("rgb(224, 224, 255)");

void colocaTwips(QWidget* w, const Principal::Elemento_Tira& e)
{
    platform::setGeometryTwips(w, e.left, e.top, e.width, e.height);
}

// The number between the brackets of a control name, or -1 without a bracket. For "lblMenu(12)"
// the bracket is at 7 and the size is 11, so mid(8, 2) gives "12". The last character is taken to
// be the closing bracket without a check.
int indiceDe(const QString& nombre)
{
    const int abre = nombre.indexOf(u'(');
    return abre < 0 ? -1 : nombre.mid(abre + 1, nombre.size() - abre - 2).toInt();
}

} // namespace

// The strip must exist before Construye_Menu_Botones, which returns at once without it. Its height
// is fixed here from m_tira as it stands at this moment.
void MDIPrinc::creaTira(QWidget* contenido)
{
    m_contMenus = new QWidget(contenido);
    m_contMenus->setObjectName(QStringLiteral("contMenus"));
    m_contMenus->setAutoFillBackground(true);
    // Its colour is given when the strip is first shown (colorTira): a style sheet brings the
    // style sheet engine along, and the classic design never shows the strip.
    m_contMenus->setFixedHeight(platform::twipsToPixels(m_tira.contMenus.height));
    // The width is ignored as a size hint, so the strip takes whatever the window gives it and
    // never keeps the window wide. Its contents adapt through the resize event.
    m_contMenus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_contMenus->hide();
    m_controles.insert(m_contMenus->objectName(), m_contMenus);
}

void MDIPrinc::colorTira()
{
    // A style sheet already present means the colour was given, so calling this again costs
    // nothing.
    if (m_contMenus->styleSheet().isEmpty())
        m_contMenus->setStyleSheet(QStringLiteral("QWidget#contMenus { background-color: %1; }").arg(kFondoTira));
}

// Creates a label owned by the strip. The name serves twice: eventFilter recognises the label by
// it, and control() finds it through m_controles, where a repeated name would replace the earlier
// entry. The label must stay a direct child of the strip, because eventFilter ignores widgets with
// another parent.
QLabel* MDIPrinc::etiquetaTira(const QString& nombre)
{
    auto* label = new QLabel(m_contMenus);
    label->setObjectName(nombre);
    label->installEventFilter(this);
    m_controles.insert(nombre, label);
    return label;
}

// The strip's layout for the window's present width.
Principal::Tira_Menu MDIPrinc::calculaTira() const
{
    QFont negrita(QStringLiteral("Calibri"));
    negrita.setPointSizeF(12);
    // Tabs measured as the chosen one shows: in bold.
    negrita.setBold(true);
    // The metrics are copied into the lambda, so it does not depend on this local. A caption is
    // measured up to its first carriage return, the same part the tab shows, plus 4 pixels of
    // room.
    const QFontMetrics medidas(negrita);
    auto anchoPestana = [medidas](const QString& caption) {
        return platform::pixelsToTwips(medidas.horizontalAdvance(caption.section(u'\r', 0, 0)) + 4);
    };
    const QString perfil = Basico::Perfil_Actual;
    // The access table is looked up just for a profile without the Administrar right; with that
    // right the result is already false.
    const bool existeAcceso =
        !Vendedores::Tiene_Permiso(perfil, Vendedores::Administrar) && Vendedores::Existe_Acceso_Vendedores();
    // The same font that Construye_Menu_Botones gives the frame captions. Both must change
    // together, or the measured widths stop matching the painted text.
    QFont letraMarco(QStringLiteral("Calibri"));
    letraMarco.setPointSizeF(9.75);
    letraMarco.setBold(true);
    const QFontMetrics medidasMarco(letraMarco);
    auto anchoMarco = [medidasMarco](const QString& caption) {
        return platform::pixelsToTwips(medidasMarco.horizontalAdvance(caption) + 8);
    };
    // A strip that is still hidden may not have its final width yet, so the window's own width
    // stands in until it shows.
    const int interior = m_contMenus->width() > 0 && m_contMenus->isVisible() ? m_contMenus->width() : width();
    return Principal::Construye_Menu_Botones(perfil, existeAcceso, platform::pixelsToTwips(anchoPantalla()),
                                             platform::pixelsToTwips(interior), anchoPestana, anchoMarco);
}

void MDIPrinc::Construye_Menu_Botones()
{
    // Buttons already present mean the strip is built; a second pass would add a duplicate set of
    // labels under the same names.
    if (!m_contMenus || !m_pctBoton.empty())
        return;
    m_tira = calculaTira();
    QFont letraPestana(QStringLiteral("Calibri"));
    letraPestana.setPointSizeF(12);
    QFont letraMarco(QStringLiteral("Calibri"));
    letraMarco.setPointSizeF(9.75);
    letraMarco.setBold(true);

    // Element 0 is skipped. With four elements in lblMenu this creates "lblMenu(1)" to
    // "lblMenu(3)", kept in m_lblMenu[0] to m_lblMenu[2]. An empty list creates nothing.
    for (std::size_t i = 1; i < m_tira.lblMenu.size(); ++i) {
        QLabel* tab = etiquetaTira(QStringLiteral("lblMenu(%1)").arg(i));
        tab->setFont(letraPestana);
        tab->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        tab->setText(m_tira.lblMenu[i].caption.section(u'\r', 0, 0));
        tab->setCursor(Qt::PointingHandCursor);
        m_lblMenu.push_back(tab);
        QLabel* panel = etiquetaTira(QStringLiteral("pctMenu(%1)").arg(i));
        panel->setStyleSheet(QStringLiteral("background-color: %1;").arg(kAzulMenu));
        m_pctMenu.push_back(panel);
    }
    for (std::size_t j = 1; j < m_tira.lblFrame.size(); ++j) {
        QLabel* fondo = etiquetaTira(QStringLiteral("lblFondo(%1)").arg(j));
        fondo->setStyleSheet(QStringLiteral("background-color: %1;").arg(kAzulFondo));
        m_lblFondo.push_back(fondo);
        QLabel* marco = etiquetaTira(QStringLiteral("lblFrame(%1)").arg(j));
        marco->setText(m_tira.lblFrame[j].caption);
        marco->setFont(letraMarco);
        marco->setAlignment(Qt::AlignCenter);
        marco->setStyleSheet(QStringLiteral("background-color: %1; color: white;").arg(kAzulFondo));
        m_lblFrame.push_back(marco);
    }
    for (std::size_t k = 1; k < m_tira.pctBoton.size(); ++k) {
        QLabel* boton = etiquetaTira(QStringLiteral("pctBoton(%1)").arg(k));
        // The second field of the tag is the number of the button's picture. The whole tag is also
        // kept as a property, from which eventFilter later reads the picture and the command.
        const int imagen = mdDiseno::Devuelve_Campo(m_tira.pctBoton[k].tag, 2).toInt();
        Principal::Pon_Imagen_Boton(boton, imagen);
        boton->setScaledContents(true);
        boton->setProperty("tag", m_tira.pctBoton[k].tag);
        boton->setCursor(Qt::PointingHandCursor);
        m_pctBoton.push_back(boton);
    }

    QLabel* imprimirPor = etiquetaTira(QStringLiteral("lblImprimirPor"));
    imprimirPor->setText(QStringLiteral("Pulse para cambiar de impresora:"));
    imprimirPor->setWordWrap(true);
    imprimirPor->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    imprimirPor->setFont(QFont(QStringLiteral("Tahoma"), 12));
    imprimirPor->setStyleSheet(QStringLiteral("background-color: rgb(0, 0, 64); color: %1;").arg(kAzulFondo));
    imprimirPor->setCursor(Qt::PointingHandCursor);
    QLabel* impresora = etiquetaTira(QStringLiteral("lblImpresora"));
    QFont letraImpresora(QStringLiteral("Verdana"));
    letraImpresora.setPointSizeF(9.75);
    letraImpresora.setBold(true);
    impresora->setFont(letraImpresora);
    impresora->setWordWrap(true);
    impresora->setAlignment(Qt::AlignCenter);
    impresora->setStyleSheet(QStringLiteral("color: red; background-color: rgb(0, 0, 64);"));
    impresora->setCursor(Qt::PointingHandCursor);
    // Stays hidden, yet it has to exist under this name because colocaTira places it.
    QLabel* seleccion = etiquetaTira(QStringLiteral("lblImprimirPorSel"));
    seleccion->hide();
    QLabel* salir = etiquetaTira(QStringLiteral("pctSalir"));
    salir->setCursor(Qt::PointingHandCursor);
    salir->setToolTip(QStringLiteral("Salir"));

    salir->setScaledContents(true);
    Principal::Pon_Imagen(salir, QStringLiteral("salir"), QStringLiteral("Salir"));
    // Placing comes after the last label is created, since colocaTira looks four of them up by
    // name and uses them without a check.
    colocaTira();
    m_contMenus->installEventFilter(this);
    refrescaDestinos();
}

// Places the strip's controls where m_tira says.
void MDIPrinc::colocaTira()
{
    for (std::size_t i = 1; i < m_tira.lblMenu.size(); ++i) {
        m_lblMenu[i - 1]->setText(m_tira.lblMenu[i].caption.section(u'\r', 0, 0));
        colocaTwips(m_lblMenu[i - 1], m_tira.lblMenu[i]);
        colocaTwips(m_pctMenu[i - 1], m_tira.pctMenu[i]);
    }
    for (std::size_t j = 1; j < m_tira.lblFrame.size(); ++j) {
        colocaTwips(m_lblFrame[j - 1], m_tira.lblFrame[j]);
        colocaTwips(m_lblFondo[j - 1], m_tira.lblFondo[j]);
    }
    for (std::size_t k = 1; k < m_tira.pctBoton.size(); ++k)
        colocaTwips(m_pctBoton[k - 1], m_tira.pctBoton[k]);
    QWidget* imprimirPor = control(QStringLiteral("lblImprimirPor"));
    QWidget* salir = control(QStringLiteral("pctSalir"));
    colocaTwips(imprimirPor, m_tira.lblImprimirPor);
    colocaTwips(control(QStringLiteral("lblImpresora")), m_tira.lblImpresora);
    colocaTwips(control(QStringLiteral("lblImprimirPorSel")), m_tira.lblImprimirPorSel);
    colocaTwips(salir, m_tira.pctSalir);
    imprimirPor->setVisible(m_tira.lblImprimirPor.visible);
    salir->setVisible(m_tira.pctSalir.visible);
}

// Principal::Muestra_Menu first updates the flags inside m_tira; the rest copies them to the
// labels. Before the strip is built there is nothing to show and the call does nothing.
void MDIPrinc::Muestra_Menu(int Indice)
{
    if (m_lblMenu.empty())
        return;
    Principal::Muestra_Menu(m_tira, Indice);
    for (std::size_t i = 1; i < m_tira.lblMenu.size(); ++i) {
        const Principal::Elemento_Tira& e = m_tira.lblMenu[i];
        QLabel* tab = m_lblMenu[i - 1];
        QFont letra = tab->font();
        letra.setBold(e.seleccionada);
        tab->setFont(letra);
        tab->setStyleSheet(e.seleccionada
                               ? QStringLiteral("background-color: %1; color: #FFFFFF; border: 1px solid black;").arg(kAzulMenu)
                               : QStringLiteral("background-color: %1; color: #0000FF; border: none;").arg(kFondoTira));
        // Placed again after the selection, so that a rectangle changed by it reaches the label.
        colocaTwips(tab, e);
        tab->setVisible(e.visible);
        m_pctMenu[i - 1]->setVisible(m_tira.pctMenu[i].visible);
        if (m_tira.pctMenu[i].visible)
            m_pctMenu[i - 1]->raise();
    }
    for (std::size_t j = 1; j < m_tira.lblFrame.size(); ++j) {
        m_lblFrame[j - 1]->setVisible(m_tira.lblFrame[j].visible);
        m_lblFondo[j - 1]->setVisible(m_tira.lblFondo[j].visible);
        // The last widget raised lies on top, so the order matters: panel, caption, background and
        // then the frame's buttons. Raising a button before its background would leave it covered.
        if (m_tira.lblFrame[j].alFrente) {
            m_lblFrame[j - 1]->raise();
            m_lblFondo[j - 1]->raise();
        }
        for (std::size_t k = 1; k < m_tira.pctBoton.size(); ++k) {
            // The first field of the tag is the number of the frame that holds the button. A tag
            // with "2" there is handled while j is 2; one that is not a number reads as 0, matches
            // no frame and keeps its visibility.
            if (mdDiseno::Devuelve_Campo(m_tira.pctBoton[k].tag, 1).toInt() != static_cast<int>(j))
                continue;
            if (m_tira.pctBoton[k].alFrente)
                m_pctBoton[k - 1]->raise();
            m_pctBoton[k - 1]->setVisible(m_tira.pctBoton[k].visible);
        }
    }
    // Raised last, because the panels and frames brought forward above could otherwise cover them.
    for (const char* nombre : {"lblImprimirPor", "lblImpresora", "pctSalir"})
        if (QWidget* c = control(QString::fromLatin1(nombre)))
            c->raise();
}

bool MDIPrinc::eventFilter(QObject* objeto, QEvent* evento)
{
    // The strip follows the window's width: laid out again, on the tab it showed.
    if (objeto == m_contMenus && evento->type() == QEvent::Resize) {
        const auto* cambio = static_cast<QResizeEvent*>(evento);
        // A change of height alone needs no new layout. The chosen tab is read before calculaTira
        // replaces m_tira, as the flag would be lost with the old layout; if none is marked, tab 1
        // is shown.
        if (cambio->oldSize().width() != cambio->size().width() && !m_lblMenu.empty()) {
            int pestana = 1;
            for (std::size_t i = 1; i < m_tira.lblMenu.size(); ++i)
                if (m_tira.lblMenu[i].seleccionada)
                    pestana = static_cast<int>(i);
            m_tira = calculaTira();
            colocaTira();
            Muestra_Menu(pestana);
        }
        return QMainWindow::eventFilter(objeto, evento);
    }
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w || w->parentWidget() != m_contMenus)
        return QMainWindow::eventFilter(objeto, evento);
    const bool pulsa = evento->type() == QEvent::MouseButtonPress;
    const bool suelta = evento->type() == QEvent::MouseButtonRelease;
    // The event type is tested first, so the cast to a mouse event is reached just for a press or
    // a release. Other events and other buttons follow the normal path.
    if ((!pulsa && !suelta) || static_cast<QMouseEvent*>(evento)->button() != Qt::LeftButton)
        return QMainWindow::eventFilter(objeto, evento);
    const QString nombre = objeto->objectName();
    if (nombre.startsWith(QLatin1String("pctBoton("))) {
        const QString tag = w->property("tag").toString();
        const int imagen = mdDiseno::Devuelve_Campo(tag, 2).toInt();
        // A press paints the pressed picture and a release restores it, before the command runs,
        // so the button does not look held down meanwhile.
        Principal::Pon_Imagen_Boton(static_cast<QLabel*>(w), imagen, pulsa);
        // Pressing, dragging off the button and releasing there restores the picture but runs
        // nothing.
        if (suelta && w->rect().contains(static_cast<QMouseEvent*>(evento)->position().toPoint()))
            Pulsa_Boton_Menu(tag);
        return true;
    }
    // The remaining labels act on release, wherever the pointer is by then. Their press is
    // consumed, and frames, backgrounds and panels swallow both.
    if (!suelta)
        return true;
    if (nombre.startsWith(QLatin1String("lblMenu(")))
        Muestra_Menu(indiceDe(nombre));
    else if (nombre == QLatin1String("lblImpresora") || nombre == QLatin1String("lblImprimirPor"))
        frmSelImpresora::Selecciona_Impresora(static_cast<QLabel*>(control(QStringLiteral("lblImpresora")))->text());
    else if (nombre == QLatin1String("pctSalir"))
        close();
    return true;
}

void MDIPrinc::Pulsa_Boton_Menu(const QString& tag)
{
    mdDiseno::Ejecuta_Opcion(*this, mdDiseno::Codigo_Etiqueta(tag));
}

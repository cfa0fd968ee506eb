/*
 * Draws the promotional window entirely in code, including its logo and the tick on its button.
 * The constructor places every control at fixed positions given in twips and connects the two link
 * labels and the button. A click on a link asks Ruzadurov for an address and opens it, and the
 * button closes the window.
 */
#include "promo/windows/Form1.h"

#include "platform/geometry.h"
#include "foundation/fabricante.h"
#include "foundation/windows/formularios.h"
#include "promo/Ruzadurov.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

namespace {

const QColor kBlanco(255, 255, 255);
const QColor kAzulClaro(192, 192, 255);
const QColor kAzul(0, 0, 255);
const QColor kAmarillo(255, 255, 128);

// Bit flags, so they combine: Negrita | Subrayado is 3 and gives bold underlined text.
enum Estilo { Normal = 0, Negrita = 1, Subrayado = 2 };

// Makes a wrapped, top-left aligned label with its own colours. The template argument chooses the
// class, so the two links get an EtiquetaEnlace with the same look as the plain QLabel lines. The
// parent owns the label, and callers may change the alignment afterwards.
template <class Etiqueta = QLabel>
Etiqueta* etiqueta(QWidget* padre, const char* nombre, const QRect& sitio, const QString& texto,
                   int estilo = Normal, const QColor& fondo = kBlanco, const QColor& tinta = Qt::black)
{
    auto* label = new Etiqueta(padre);
    label->setObjectName(QString::fromLatin1(nombre));
    label->setGeometry(sitio);
    // QLabel otherwise guesses the format and could render text that looks like markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(texto);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Starts from the parent's font, so the window's font has to be set before its labels are
    // made.
    QFont font = padre->font();
    font.setBold(estilo & Negrita);
    font.setUnderline(estilo & Subrayado);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, fondo);
    palette.setColor(QPalette::WindowText, tinta);
    label->setPalette(palette);
    // A label doesn't paint its palette's Window colour by itself; without this, fondo would not
    // show.
    label->setAutoFillBackground(true);
    return label;
}

// Paints the name in the upper two thirds and the tagline below, both centred. For a height of 97
// the upper part takes 64 rows and the lower one gets the other 33. The name sits at the bottom of
// its part and the tagline at the top of its own, which keeps them close together at other sizes.
QPixmap logo(const QSize& size, const QFont& base)
{
    QPixmap pixmap(size);
    pixmap.fill(kBlanco);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont grande = base;
    grande.setPointSizeF(26);
    grande.setBold(true);
    p.setFont(grande);
    p.setPen(QColor(0, 0, 160));
    // Integer division rounds down, and the tagline's height is what remains, so the two heights
    // add up to the whole.
    const QRect arriba(0, 0, size.width(), size.height() * 2 / 3);
    p.drawText(arriba, Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Vendaro"));
    QFont pie = base;
    pie.setPointSizeF(9);
    p.setFont(pie);
    p.setPen(QColor(96, 96, 96));
    p.drawText(QRect(0, arriba.bottom(), size.width(), size.height() - arriba.height()),
               Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("software de gestión"));
    return pixmap;
}

// Draws a tick on a transparent 20 by 20 square, so the button's own colour shows around it. The
// points run from the left, down to the low corner at (8, 16) and up to the right; the rounded pen
// needs the margin left at the edges.
QIcon marcaVerde()
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath marca;
    marca.moveTo(3, 11);
    marca.lineTo(8, 16);
    marca.lineTo(17, 4);
    p.setPen(QPen(QColor(0, 160, 0), 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(marca);
    return QIcon(pixmap);
}

} // namespace

// Qt sends the release to the label where the press began, even when the pointer has left it.
// Checking the position lets the user drag off the link to cancel, and the other mouse buttons do
// nothing.
void EtiquetaEnlace::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

// CustomizeWindowHint turns off the default title bar buttons, so only the title and the close
// button asked for here remain.
Form1::Form1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Software de gestión"));
    // Twips are 1/1440 of an inch; every position below goes through the same conversion, so the
    // layout keeps its proportions.
    setFixedSize(platform::rectFromTwips(0, 0, 7455, 6060).size());
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(9.75);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBlanco);
    setPalette(palette);
    setAutoFillBackground(true);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setGeometry(platform::rectFromTwips(2040, 120, 3375, 1455));
    picture->setPixmap(logo(picture->size(), font));

    auto* titular = etiqueta(this, "Label1", platform::rectFromTwips(120, 1680, 7215, 375),
                             QStringLiteral("Software de gestión para su negocio:"), Negrita, kAzulClaro);
    // Replaces the left alignment that etiqueta() has just set, so it must come after that call.
    titular->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    etiqueta(this, "Label3", platform::rectFromTwips(360, 2160, 6855, 255), QStringLiteral("- El software completo más sencillo de utilizar."));
    etiqueta(this, "Label5", platform::rectFromTwips(360, 2640, 6855, 255),
             QStringLiteral("- Mantenimiento con asistencia remota y contacto telefónico."));
    etiqueta(this, "Label4", platform::rectFromTwips(360, 3120, 6255, 855),
             QStringLiteral("- Control de su negocio a través de internet. Avisos por e-mail. Traspasos entre tiendas "
                            "y almacenes. Conexión entre tiendas y central."));
    // Lies inside Label4's area: that label runs from 3120 to 3975 twips down and this one from
    // 3600 to 3855, beside the end of its wrapped text.
    auto* asistencia = etiqueta<EtiquetaEnlace>(this, "Label2", platform::rectFromTwips(2400, 3600, 3255, 255),
                                                QStringLiteral("Pulse aquí para más información."), Subrayado,
                                                kBlanco, kAzul);
    etiqueta(this, "Label7", platform::rectFromTwips(360, 3960, 6855, 255), QStringLiteral("- Programación a medida."));
    etiqueta(this, "Label6", platform::rectFromTwips(360, 4440, 6855, 255),
             QStringLiteral("Desarrollando software de gestión desde 1998."), Negrita);
    auto* compra = etiqueta<EtiquetaEnlace>(this, "Label8", platform::rectFromTwips(120, 4800, 7215, 495),
                                            QStringLiteral("Pulse aquí, para obtener todo ésto a un precio inmejorable."),
                                            Negrita | Subrayado, kAmarillo, kAzul);
    compra->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    compra->setFrameShape(QFrame::Box);
    // The links lie over the lines of text around them.
    asistencia->raise();
    compra->raise();

    auto* ok = new QPushButton(marcaVerde(), QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("CmdOk"));
    ok->setGeometry(platform::rectFromTwips(3000, 5400, 1575, 495));

    connect(asistencia, &EtiquetaEnlace::clicked, this, &Form1::Label2_Click);
    connect(compra, &EtiquetaEnlace::clicked, this, &Form1::Label8_Click);
    // Closing the last window also ends the event loop by Qt's default, and with it the program.
    connect(ok, &QPushButton::clicked, this, &QWidget::close);

    Basico::Centra_En_Pantalla_Alto(this);
}

void Form1::Label2_Click()
{
    Basico::Abre_Pagina(Ruzadurov::Pagina_Asistencia());
}

// Gives no folder, so the program folder is searched again at each click and a product installed
// meanwhile is noticed.
void Form1::Label8_Click()
{
    Basico::Abre_Pagina(Ruzadurov::Pagina_Compra());
}


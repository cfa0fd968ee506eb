#include "shell/windows/frmDiseno.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/windows/twips.h"
#include "shell/Diseno.h"

namespace {

// A sketch of the main window in either layout, drawn at the picture's size.
QPixmap dibujoDiseno(bool botones, QSize tamano)
{
    QPixmap imagen(tamano);
    imagen.fill(QColor(235, 235, 235));
    QPainter p(&imagen);
    const int w = tamano.width();
    const int h = tamano.height();
    p.fillRect(0, 0, w, 14, QColor(0, 0, 128));
    p.setPen(Qt::white);
    p.drawText(QRect(4, 0, w, 14), Qt::AlignVCenter, QStringLiteral("Vendaro"));
    if (botones) {
        const QColor azul(0x80, 0x80, 0xFF);
        for (int i = 0; i < 6; ++i)
            p.fillRect(4 + i * 52, 18, 48, 12, i == 0 ? azul : QColor(210, 210, 240));
        p.fillRect(0, 30, w, 54, azul);
        const QColor teselas[] = {QColor(255, 170, 60), QColor(90, 180, 90), QColor(80, 140, 230), QColor(220, 90, 90)};
        for (int i = 0; i < 10; ++i) {
            p.fillRect(6 + i * 30, 34, 26, 36, teselas[i % 4]);
            p.fillRect(10 + i * 30, 40, 18, 14, QColor(255, 255, 255, 160));
        }
        p.fillRect(w - 80, 30, 80, 54, QColor(0, 0, 64));
    } else {
        p.setPen(Qt::black);
        const char* menus[] = {"Archivo", "Ventas", "Compras", "Ficheros", "Informes", "Ayuda"};
        int x = 4;
        for (const char* m : menus) {
            p.drawText(QRect(x, 16, 60, 12), Qt::AlignVCenter, QString::fromLatin1(m));
            x += 56;
        }
        for (int i = 0; i < 20; ++i)
            p.fillRect(4 + i * 16, 32, 13, 13, QColor(150 + (i * 23) % 100, 160, 200));
        p.fillRect(0, 50, 90, h - 50, QColor(192, 192, 255));
        for (int i = 0; i < 6; ++i)
            p.fillRect(6, 58 + i * 20, 78, 16, QColor(255, 255, 192));
    }
    p.setPen(QColor(120, 120, 120));
    p.drawRect(0, 0, w - 1, h - 1);
    return imagen;
}

QLabel* imagen(QWidget* padre, bool botones, int left, int top)
{
    auto* label = new QLabel(padre);
    platform::setGeometryTwips(label, left, top, 5955, 2820);
    label->setPixmap(dibujoDiseno(botones, label->size()));
    return label;
}

} // namespace

frmDiseno::frmDiseno(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmDiseno"));
    setWindowTitle(QStringLiteral("Tipo de menús"));
    setStyleSheet(QStringLiteral("QDialog { background-color: rgb(192, 192, 255); }"));
    QFont letra(QStringLiteral("Tahoma"), 9);
    letra.setBold(true);
    setFont(letra);
    platform::resizeTwips(this, 7530, 8340);
    setFixedSize(size());

    auto* banner = form_support::named<QLabel>(this, QStringLiteral("Label1"),
                                               QStringLiteral("SELECCIONE EL TIPO DE MENÚS QUE DESEA UTILIZAR:"));
    banner->setAlignment(Qt::AlignCenter);
    banner->setStyleSheet(QStringLiteral("background-color: rgb(128, 128, 255); color: white;"));
    platform::setGeometryTwips(banner, 120, 120, 7300, 300);
    m_option0 = form_support::named<QRadioButton>(this, QStringLiteral("Option1(0)"), QStringLiteral("Nuevo diseño de menús:"));
    platform::setGeometryTwips(m_option0, 480, 720, 4335, 255);
    imagen(this, true, 960, 1080);
    m_option1 = form_support::named<QRadioButton>(this, QStringLiteral("Option1(1)"), QStringLiteral("Diseño clásico:"));
    platform::setGeometryTwips(m_option1, 480, 4200, 4335, 255);
    imagen(this, false, 960, 4560);
    auto* regla = new QFrame(this);
    regla->setFrameShape(QFrame::HLine);
    platform::setGeometryTwips(regla, 120, 7545, 7320, 30);
    auto* cmdOk = form_support::acceptButton(this, QStringLiteral("cmdOk"));
    platform::setGeometryTwips(cmdOk, 4080, 7680, 1590, 510);
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    platform::setGeometryTwips(command7, 5745, 7680, 1590, 510);

    (iDiseno == 1 ? m_option0 : m_option1)->setChecked(true);
    connect(cmdOk, &QPushButton::clicked, this, &frmDiseno::acepta);
    connect(command7, &QPushButton::clicked, this, &QDialog::reject);
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { acepta(); });
    teclas->onRelease(Qt::Key_Return, [this] { acepta(); });
    teclas->onRelease(Qt::Key_Enter, [this] { acepta(); });
    teclas->onRelease(Qt::Key_Escape, [this] { reject(); });
}

// A file that cannot be written leaves the old choice for the next start; this start follows
// iDiseno.
void frmDiseno::acepta()
{
    iDiseno = m_option0->isChecked() ? 1 : 0;
    Diseno::Graba_Diseno(iDiseno);
    accept();
}

bool frmDiseno::Elige_Diseno()
{
    iDiseno = Diseno::Lee_Diseno().value_or(1);
    frmDiseno ventana(Basico::ventanaPrincipal());
    Basico::Centra_Formulario(&ventana);
    ventana.exec();
    return iDiseno == 1;
}

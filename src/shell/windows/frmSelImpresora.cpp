/*
 * Lets the user pick a print target from a fixed-size popup and applies the pick to the main
 * window. Selecciona_Impresora builds the entry list, puts the default into Nombre_Impresora and
 * runs the dialog; a click caught by eventFilter overwrites that field with the row's entry.
 * Whatever the field holds after exec is applied through Principal and returned, so closing
 * without a click applies the default.
 */
#include "shell/windows/frmSelImpresora.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>

#include "foundation/windows/formularios.h"
#include "platform/windows/printer.h"
#include "platform/windows/twips.h"
#include "shell/Impresion.h"
#include "shell/windows/imagenes_menu.h"

frmSelImpresora::frmSelImpresora(const QStringList& entradas, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_entradas(entradas)
{
    setObjectName(QStringLiteral("frmSelImpresora"));
    setStyleSheet(QStringLiteral("QDialog { background-color: rgb(128, 128, 255); }"));
    const int n = static_cast<int>(entradas.size());
    // Bottom of the rows in twips: 120 of margin plus 790 per row, so 2 rows give 1700. The
    // panel's y + 50 = 1750 equals Alto_Ventana(2) - 400 = 2150 - 400, the height of the client
    // area set below; these figures must change together.
    const int y = 120 + 790 * n;

    auto* picture1 = new QFrame(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setFrameShape(QFrame::Box);
    picture1->setStyleSheet(QStringLiteral("QFrame#Picture1 { background-color: rgb(128, 128, 255); border: 1px solid black; }"));
    platform::setGeometryTwips(picture1, 0, 0, 6795, y + 50);

    QFont letra(QStringLiteral("Verdana"));
    letra.setPointSizeF(15.75);
    for (int i = 1; i <= n; ++i) {
        const int top = 120 + 790 * (i - 1);
        auto* caja = new QFrame(picture1);
        // The number in brackets is the 1-based row that eventFilter reads back; the box, the
        // caption and the icon of a row must carry the same one.
        caja->setObjectName(QStringLiteral("pctMenu(%1)").arg(i));
        caja->setStyleSheet(QStringLiteral("QFrame { background-color: rgb(192, 192, 255); border: 1px solid black; }"));
        platform::setGeometryTwips(caja, 120, top, 6495, 770);
        auto* caption = new QLabel(entradas[i - 1], picture1);
        caption->setObjectName(QStringLiteral("lblMenu(%1)").arg(i));
        // A printer name is shown literally; QLabel could otherwise take markup-like characters in
        // it for rich text.
        caption->setTextFormat(Qt::PlainText);
        caption->setFont(letra);
        platform::setGeometryTwips(caption, 1080, top + 160, 5415, 375);
        auto* hoja = new QLabel(picture1);
        hoja->setObjectName(QStringLiteral("pctHoja(%1)").arg(i));
        Principal::Pon_Imagen(hoja, QStringLiteral("impresora"), QString());
        hoja->setScaledContents(true);
        platform::setGeometryTwips(hoja, 140, top + 20, 690, 735);
        // The three widgets are siblings on the panel, so each needs the filter and the cursor.
        // Raising them in this order keeps the caption and the icon above the box.
        for (QWidget* w : {static_cast<QWidget*>(caja), static_cast<QWidget*>(caption), static_cast<QWidget*>(hoja)}) {
            w->setCursor(Qt::PointingHandCursor);
            w->installEventFilter(this);
            w->raise();
        }
        m_captions << caption;
    }
    // The client area is the outer height less the title bar the window was designed with.
    setFixedSize(platform::twipsToPixels(6825), platform::twipsToPixels(Alto_Ventana(n) - 400));
}

void frmSelImpresora::showEvent(QShowEvent* evento)
{
    setWindowTitle(Encabezado);
    for (QLabel* caption : std::as_const(m_captions)) {
        // The comparison is by exact text; a default that is not in the list leaves every row
        // blue.
        const bool actual = caption->text() == Nombre_Impresora;
        caption->setStyleSheet(QStringLiteral("background-color: rgb(192, 192, 255); color: %1;")
                                   .arg(actual ? QStringLiteral("#FF0000") : QStringLiteral("#0000FF")));
    }
    Basico::Centra_En_Pantalla_Alto(this);
    QDialog::showEvent(evento);
}

bool frmSelImpresora::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        // The row of the box, caption or icon clicked.
        const QString nombre = objeto->objectName();
        const int abre = nombre.indexOf(u'(');
        // For "pctMenu(12)" abre is 7 and the size 11, so mid(8, 2) gives "12" and row 12. Text
        // that is not a number gives 0, which the range test drops.
        const int fila = abre < 0 ? 0 : nombre.mid(abre + 1, nombre.size() - abre - 2).toInt();
        if (fila >= 1 && fila <= m_entradas.size()) {
            Nombre_Impresora = m_entradas[fila - 1];
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

QString frmSelImpresora::Selecciona_Impresora(const QString& Impresora_Defecto)
{
    return Selecciona_Impresora(Impresora_Defecto, platform::installedPrinters());
}

QString frmSelImpresora::Selecciona_Impresora(const QString& Impresora_Defecto, const QStringList& instaladas)
{
    const QStringList entradas = QStringList{Principal::Destino_Vista_Previa, Principal::Destino_Fichero_PDF} + instaladas;
    frmSelImpresora ventana(entradas, Basico::ventanaPrincipal());
    ventana.Encabezado = QStringLiteral("Selección de impresora");
    ventana.Nombre_Impresora = Impresora_Defecto;
    ventana.exec();
    const QString elegida = ventana.Nombre_Impresora;
    // A printer installed since the list was filled joins it.
    if (!Principal::Selecciona_Destino(elegida))
        Principal::Llena_Destinos(instaladas, elegida);
    QApplication::processEvents();
    return elegida;
}

/*
 * Lists the remembered questions as link-like labels, so that the user can answer one afresh. The
 * constructor makes one label per caption, eventFilter turns a click into the label's index, and
 * Label1_Click uses that index to pick the question's full text. Captions and texts are two
 * separate lists joined by position alone, so they must keep the same length and order.
 */
#include "shell/windows/frmConfPregs.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "dialogs/YesNoMem.h"
#include "dialogs/preguntas_recordadas.h"
#include "dialogs/windows/frmYesNoMem.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/windows/twips.h"

frmConfPregs::frmConfPregs(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConfPregs"));
    setWindowTitle(QStringLiteral("Preguntas y alertas"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFont(QFont(QStringLiteral("Verdana"), 9.75));
    platform::resizeTwips(this, 5385, 3735);
    setFixedSize(size());

    QFont enlace = font();
    enlace.setUnderline(true);
    for (int i = 0; i < Titulos_Preguntas().size(); ++i) {
        auto* label = form_support::named<QLabel>(this, QStringLiteral("Label1(%1)").arg(i), Titulos_Preguntas()[i]);
        label->setFont(enlace);
        label->setStyleSheet(QStringLiteral("color: #0000FF;"));
        label->setCursor(Qt::PointingHandCursor);
        // Rows are 360 twips apart. The eighth label (i = 7) starts at 2640 and ends at 3015, just
        // above the button at 3120; a ninth would end at 3375 and overlap it.
        platform::setGeometryTwips(label, 120, 120 + 360 * i, 5055, 375);
        label->installEventFilter(this);
        // The position in this list is the question's index, so labels must be appended in caption
        // order.
        m_label1 << label;
    }
    auto* command7 = form_support::exitButton(this, QStringLiteral("Command7"));
    platform::setGeometryTwips(command7, 3720, 3120, 1590, 510);
    connect(command7, &QPushButton::clicked, this, &QDialog::reject);
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_Escape, [this] { reject(); });
}

const QStringList& frmConfPregs::Titulos_Preguntas()
{
    static const QStringList titulos = {
        QStringLiteral("Alta automática de artículos"),
        QStringLiteral("Alta automática de clientes"),
        QStringLiteral("Aviso de cambio de precios"),
        QStringLiteral("Grabar documento antes de imprimir"),
        QStringLiteral("Impresión al cerrar documento"),
        QStringLiteral("Impresión de referencia del proveedor en compras"),
        QStringLiteral("Mostrar componentes de artículos"),
        QStringLiteral("Mostar barra de tareas en modo táctil"),
    };
    return titulos;
}

const QStringList& frmConfPregs::Textos_Preguntas()
{
    namespace P = Preguntas_Recordadas;
    // Entry by entry the partner of Titulos_Preguntas. A question added to one list alone would
    // pair captions with the wrong text or index past the end.
    static const QStringList textos = {P::Alta_Articulo,         P::Alta_Cliente,        P::Cambio_Precio,
                                       P::Grabar_Antes_Imprimir, P::Imprimir_Al_Cerrar,  P::Referencias_Proveedor,
                                       P::Mostrar_Componentes,   P::Pantalla_Completa_Tactil};
    return textos;
}

bool frmConfPregs::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        // An object that is not a QLabel casts to null, which is not in the list, so indexOf gives
        // -1 and the event goes to the base class.
        const int indice = m_label1.indexOf(qobject_cast<QLabel*>(objeto));
        if (indice >= 0) {
            Label1_Click(indice);
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmConfPregs::Label1_Click(int indice)
{
    const QString& texto = Textos_Preguntas()[indice];
    // The stored answer is removed before the question is asked. Both calls get the same text and
    // title, so they concern the same question.
    YesNoMem::Elimina_Grabacion_Respuesta(texto, Preguntas_Recordadas::Titulo);
    frmYesNoMem::Pregunta(texto, Preguntas_Recordadas::Titulo, 1);
}

void frmConfPregs::Entrar(QWidget* parent)
{
    frmConfPregs ventana(parent);
    Basico::Centra_Formulario(&ventana);
    // The result of exec is not needed: each click has already done its work while the window was
    // open.
    ventana.exec();
}

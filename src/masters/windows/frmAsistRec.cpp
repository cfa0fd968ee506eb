/*
 * Asks whether the equivalence surcharge should be printed on the documents whose formats lack it,
 * for sales or for purchases. Entrar decides whether the question is needed at all and shows the
 * dialog modally; both buttons end in Responde, which changes the formats on a yes, stores the
 * wish not to be asked again and closes. The sales or purchases choice given at the start is kept
 * in m_ventas, so the answer applies to the same side as the question.
 */
#include "masters/windows/frmAsistRec.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/files.h"
#include "platform/messages.h"

void frmAsistRec::Entrar(bool boVentasEntrada, QWidget* parent)
{
    // Tested first, so the formats aren't looked through when the user has already asked not to be
    // bothered on this side.
    if (AsistRec::No_Preguntar(boVentasEntrada))
        return;
    const QList<AsistRec::Documento> documentos = AsistRec::Sin_Recargo(boVentasEntrada);
    if (documentos.isEmpty())
        return;
    frmAsistRec ventana(boVentasEntrada, documentos, parent);
    Basico::Centra_Formulario(&ventana);
    ventana.exec();
}

frmAsistRec::frmAsistRec(bool boVentas, const QList<AsistRec::Documento>& documentos, QWidget* parent)
    : QDialog(parent)
    , m_ventas(boVentas)
{
    setObjectName(QStringLiteral("frmAsistRec"));
    setWindowTitle(QStringLiteral("Asistente para la impresión del recargo de equivalencia"));
    auto* columna = new QVBoxLayout(this);
    auto* label1 = new QLabel(boVentas ? QStringLiteral("Este cliente lleva recargo de equivalencia, pero los formatos de "
                                                        "impresión de estos documentos de venta no lo muestran:")
                                       : QStringLiteral("Este proveedor lleva recargo de equivalencia, pero los formatos de "
                                                        "impresión de estos documentos de compra no lo muestran:"),
                              this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setWordWrap(true);
    columna->addWidget(label1);
    QStringList titulos;
    for (const AsistRec::Documento& d : documentos)
        titulos << d.titulo;
    auto* label2 = new QLabel(titulos.join(QStringLiteral(", ")) + u'.', this);
    label2->setObjectName(QStringLiteral("Label2"));
    columna->addWidget(label2);
    auto* label3 = new QLabel(QStringLiteral("¿Desea que el recargo de equivalencia se imprima en ellos?"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    columna->addWidget(label3);
    chNoPreguntar = new QCheckBox(QStringLiteral("No volver a preguntar"), this);
    chNoPreguntar->setObjectName(QStringLiteral("chNoPreguntar"));
    columna->addWidget(chNoPreguntar);
    auto* botones = new QHBoxLayout;
    auto* cmdSi = new QPushButton(QStringLiteral("&Sí"), this);
    cmdSi->setObjectName(QStringLiteral("cmdSi"));
    // Enter answers yes. Escape closes the dialog without passing through Responde, so no format
    // changes and a ticked chNoPreguntar is not stored.
    cmdSi->setDefault(true);
    auto* cmdNo = new QPushButton(QStringLiteral("&No"), this);
    cmdNo->setObjectName(QStringLiteral("cmdNo"));
    botones->addStretch();
    botones->addWidget(cmdSi);
    botones->addWidget(cmdNo);
    columna->addLayout(botones);
    connect(cmdSi, &QPushButton::clicked, this, [this] { Responde(true); });
    connect(cmdNo, &QPushButton::clicked, this, [this] { Responde(false); });
}

frmAsistRec::~frmAsistRec() = default;

void frmAsistRec::Responde(bool si)
{
    if (si) {
        // Returns the titles that could not be changed; they are reported together, and the rest
        // of the answer is still carried out.
        const QStringList fallidos = AsistRec::Muestra_Recargo(m_ventas);
        if (!fallidos.isEmpty())
            platform::aviso(QStringLiteral("No se pudo cambiar el formato de impresión de:\n") + fallidos.join(u'\n'));
    }
    // The tick counts for a yes and for a no alike, even when some formats failed. The write is
    // attempted only if the box is ticked, and lastWriteError is read right after it fails, before
    // another write can replace the reason.
    if (chNoPreguntar->isChecked() && !AsistRec::Graba_No_Preguntar(m_ventas))
        platform::aviso(QStringLiteral("No se pudo guardar la respuesta en \"") + AsistRec::Fichero_Respuesta(m_ventas)
                        + QStringLiteral("\": ") + platform::lastWriteError());
    // Reached after failures too: they are reported, but don't keep the dialog open.
    accept();
}

/*
 * Shows a column of buttons that lead to the shops window and to the transfer documents. The
 * transfer buttons call the functions held in Aperturas(), which is shared by the whole program
 * and filled from outside. Those functions must be installed before the window is built, because
 * the constructor decides then which buttons are enabled.
 */
#include "shops/windows/frmMenuTiendas.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "shops/windows/frmTiendas.h"

namespace {

// The window deletes itself on closing; QPointer then turns null, so no dangling pointer is left
// for the next Entrar.
QPointer<frmMenuTiendas> g_frmMenuTiendas;

} // namespace

frmMenuTiendas::Aperturas_Traspasos& frmMenuTiendas::Aperturas()
{
    // Created on the first call, so it can be filled at any point of the start without depending
    // on the order of static objects.
    static Aperturas_Traspasos aperturas;
    return aperturas;
}

frmMenuTiendas* frmMenuTiendas::Entrar(QMdiArea* area)
{
    return form_support::showSingle(g_frmMenuTiendas, area);
}

frmMenuTiendas::frmMenuTiendas(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmMenuTiendas"));
    setWindowTitle(QStringLiteral("Tiendas"));
    // Must exist before the first boton(), which adds its button through layout().
    new QVBoxLayout(this);
    const auto cierra = [this] { form_support::closeForm(this); };
    // Calling an empty std::function throws, so the opener is tested at each click as well.
    const auto nuevo = [](const char* tipo, int corrector, const char* titulo) {
        if (Aperturas().Nuevo)
            Aperturas().Nuevo(QString::fromLatin1(tipo), corrector, QString::fromLatin1(titulo));
    };
    const auto localiza = [](const char* tipo) {
        if (Aperturas().Localiza)
            Aperturas().Localiza(QString::fromLatin1(tipo));
    };

    QPushButton* b = boton(QStringLiteral("Command1"), QStringLiteral("Gestión de tiendas"));
    connect(b, &QPushButton::clicked, this, [cierra] {
        frmTiendas::Entrar(Basico::areaPrincipal());
        cierra();
    });
    b = boton(QStringLiteral("Command2"), QStringLiteral("Realizar traspaso"));
    b->setEnabled(bool(Aperturas().Nuevo));
    // The small lambdas are captured by copy, since the constructor's locals are gone by the time
    // of a click. This button closes the menu after opening the document; the other three transfer
    // buttons leave it open.
    connect(b, &QPushButton::clicked, this, [=] {
        nuevo("TraspasoSal", 1, "Traspasos-Salida");
        cierra();
    });
    b = boton(QStringLiteral("Command3"), QStringLiteral("Recibir traspaso"));
    b->setEnabled(bool(Aperturas().Nuevo));
    // The sign is the opposite of the outgoing transfer's: -1 here, 1 there.
    connect(b, &QPushButton::clicked, this, [=] { nuevo("TraspasoEnt", -1, "Traspasos-Entrada"); });
    b = boton(QStringLiteral("Command4"), QStringLiteral("Traspasos realizados"));
    b->setEnabled(bool(Aperturas().Localiza));
    connect(b, &QPushButton::clicked, this, [=] { localiza("TraspasoSal"); });
    b = boton(QStringLiteral("Command5"), QStringLiteral("Traspasos recibidos"));
    b->setEnabled(bool(Aperturas().Localiza));
    connect(b, &QPushButton::clicked, this, [=] { localiza("TraspasoEnt"); });
    // The exit button every child window has.
    QPushButton* salir = form_support::exitButton(this, QStringLiteral("Command6"));
    layout()->addWidget(salir);
    layout()->setAlignment(salir, Qt::AlignRight);
    connect(salir, &QPushButton::clicked, this, cierra);
    Basico::Centra_Formulario(this);
}

frmMenuTiendas::~frmMenuTiendas() = default;

QPushButton* frmMenuTiendas::boton(const QString& nombre, const QString& texto)
{
    auto* b = form_support::named<QPushButton>(this, nombre, texto);
    // Twips to pixels: 200 by 33.
    b->setMinimumSize(3000 / 15, 500 / 15);
    layout()->addWidget(b);
    return b;
}

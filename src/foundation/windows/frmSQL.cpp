/*
 * Lets a user with the right run one typed SQL statement on a database named by hand. Entrar shows
 * the dialog modally over the main window. The button and F6 both lead to Confirma_Ejecucion,
 * which asks first and then hands the two texts, as typed, to SQL::Ejecuta_SQL. Auto_Actualiza
 * needs no window and passes straight on to the SQL module.
 */
#include "foundation/windows/frmSQL.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QApplication>
#include <QMainWindow>

#include "foundation/SQL.h"
#include "masters/Vendedores.h"
#include "platform/messages.h"

namespace {

// Finds the main window by object name and type among the top-level widgets. With no match the
// result is null, and the dialog then opens without a parent.
QWidget* principal()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("MDIPrinc") && qobject_cast<QMainWindow*>(w))
            return w;
    return nullptr;
}

// The console runs statements on the databases: the utilities right of the seller's profile.
bool Puede_Usar_Consola()
{
    return Vendedores::Comprueba_Derecho(Vendedores::Utilidades);
}

} // namespace

frmSQL::frmSQL(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSQL"));
    setWindowTitle(QStringLiteral("Programación SQL"));

    auto* lblNombre = new QLabel(QStringLiteral("&Nombre de la base de datos:"), this);
    lblNombre->setObjectName(QStringLiteral("Label1"));
    txtNombre = new QLineEdit(this);
    txtNombre->setObjectName(QStringLiteral("txtNombre"));
    lblNombre->setBuddy(txtNombre);

    auto* lblSQL = new QLabel(QStringLiteral("&Secuencia SQL:"), this);
    lblSQL->setObjectName(QStringLiteral("Label2"));
    txtSQL = new QLineEdit(this);
    txtSQL->setObjectName(QStringLiteral("txtSQL"));
    txtSQL->setMinimumWidth(480);
    lblSQL->setBuddy(txtSQL);

    Command1 = new QPushButton(QStringLiteral("&Ejecutar"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // With auto-default off on both buttons, Enter in a text field does not press either of them,
    // so typing alone cannot start a run.
    Command1->setAutoDefault(false);
    Command7 = new QPushButton(this);
    Command7->setObjectName(QStringLiteral("Command7"));
    Command7->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    Command7->setAutoDefault(false);
    Command7->setToolTip(QStringLiteral("Salir (Esc)"));

    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(lblNombre, 0, 0);
    rejilla->addWidget(txtNombre, 1, 0);
    rejilla->addWidget(lblSQL, 2, 0);
    rejilla->addWidget(txtSQL, 3, 0);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(Command1);
    botones->addWidget(Command7);
    rejilla->addLayout(botones, 4, 0);

    connect(Command1, &QPushButton::clicked, this, &frmSQL::Confirma_Ejecucion);
    connect(Command7, &QPushButton::clicked, this, &frmSQL::Cierra);
    connect(new QShortcut(QKeySequence(Qt::Key_F6), this), &QShortcut::activated, this, &frmSQL::Confirma_Ejecucion);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &frmSQL::Cierra);
}

void frmSQL::Entrar()
{
    if (!Puede_Usar_Consola())
        return;
    // The dialog lives on the stack, and exec blocks until it is closed, so its widgets, all
    // children of it, go when this returns.
    frmSQL ventana(principal());
    ventana.exec();
}

void frmSQL::Auto_Actualiza()
{
    SQL::Auto_Actualiza();
}

void frmSQL::Confirma_Ejecucion()
{
    // The right is tested again at each run, since it was last tested when the dialog opened.
    if (!Puede_Usar_Consola())
        return;
    if (platform::pregunta(QStringLiteral("¿Está seguro de ejecutar \r\n") + txtSQL->text() + QStringLiteral(" en ")
                           + txtNombre->text()))
        SQL::Ejecuta_SQL(txtSQL->text(), txtNombre->text(), false);
}

void frmSQL::Cierra()
{
    reject();
}

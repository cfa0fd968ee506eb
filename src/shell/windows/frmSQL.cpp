/*
 * Builds a modal console with a database name, a statement and a button that runs it through
 * SQL::Ejecuta_SQL. Entrar opens it only for a seller who holds the utilities right, and
 * Confirma_Ejecucion tests that right again and asks for confirmation before each run.
 * Auto_Actualiza is separate: it passes the start-up script on to SQL without opening the console.
 */
#include "shell/windows/frmSQL.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/SQL.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "masters/Vendedores.h"
#include "platform/excerpt.h"
#include "platform/messages.h"

namespace {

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
    // QDialog lets Enter press an auto-default button; with this off, Enter in a text box does not
    // start a run through this button.
    Command1->setAutoDefault(false);
    Command7 = form_support::exitButton(this, QStringLiteral("Command7"));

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
    Basico::resaltaCampos(this, false);
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_F6, [this] { Confirma_Ejecucion(); });
    teclas->onRelease(Qt::Key_Escape, [this] { Cierra(); });
}

void frmSQL::Entrar(QWidget* parent)
{
    if (!Puede_Usar_Consola())
        return;
    frmSQL ventana(parent);
    Basico::Centra_Formulario(&ventana);
    ventana.exec();
}

void frmSQL::Auto_Actualiza()
{
    SQL::Auto_Actualiza();
    SQL::Muestra_Aviso_Auto();
}

void frmSQL::Confirma_Ejecucion()
{
    // The right is read anew for each run, because the window can stay open for long between the
    // check in Entrar and the click.
    if (!Puede_Usar_Consola())
        return;
    // The question shows both texts through platform::excerpt, while Ejecuta_SQL receives them
    // whole. Answering no runs nothing and leaves the window and its text as they were.
    if (platform::pregunta(QStringLiteral("¿Está seguro de ejecutar \r\n") + platform::excerpt(txtSQL->text())
                           + QStringLiteral(" en ") + platform::excerpt(txtNombre->text())))
        SQL::Ejecuta_SQL(txtSQL->text(), txtNombre->text(), false);
}

void frmSQL::Cierra()
{
    reject();
}

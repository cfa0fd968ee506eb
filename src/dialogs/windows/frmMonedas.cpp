/*
 * Edits the currency name, symbol and two decimal counts in one modal form. The constructor builds
 * the fields and then fills them from Monedas::Lee_Ajustes; Graba gathers them again, has Monedas
 * check them and writes them only when the check finds nothing. The values travel as text in a
 * Monedas::Ajustes, so this code does no conversion or range check of its own. The dialog is
 * accepted only after a successful write.
 */
#include "dialogs/windows/frmMonedas.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/Monedas.h"
#include "foundation/windows/campos_ventana.h"
#include "foundation/windows/form_support.h"
#include "foundation/windows/formularios.h"
#include "platform/messages.h"

frmMonedas::frmMonedas(QWidget* parent)
    : QDialog(parent)
{
    using form_support::named;
    setObjectName(QStringLiteral("frmMonedas"));
    setWindowTitle(QStringLiteral("Monedas"));

    auto* frame1 = new QGroupBox(QStringLiteral("Moneda"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    m_nombre = named<QLineEdit>(frame1, QStringLiteral("txtNombre"));
    m_simbolo = named<QLineEdit>(frame1, QStringLiteral("txtSimbolo"));
    m_simbolo->setMaximumWidth(60);
    auto* rejilla1 = new QGridLayout(frame1);
    // Row 0 holds the headings, in the columns of the boxes below them; its first cell stays empty
    // because column 0 belongs to the row caption.
    rejilla1->addWidget(named<QLabel>(frame1, QStringLiteral("Label2"), QStringLiteral("Nombre:")), 0, 1);
    rejilla1->addWidget(named<QLabel>(frame1, QStringLiteral("Label3"), QStringLiteral("Símbolo:")), 0, 2);
    rejilla1->addWidget(named<QLabel>(frame1, QStringLiteral("Label1"), QStringLiteral("Moneda:")), 1, 0);
    rejilla1->addWidget(m_nombre, 1, 1);
    rejilla1->addWidget(m_simbolo, 1, 2);

    auto* frame2 = new QGroupBox(QStringLiteral("Decimales"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    m_decMon = named<QLineEdit>(frame2, QStringLiteral("txtDecMon2"));
    m_decFin = named<QLineEdit>(frame2, QStringLiteral("txtDecFin2"));
    m_decMon->setMaximumWidth(40);
    m_decFin->setMaximumWidth(40);
    auto* rejilla2 = new QGridLayout(frame2);
    rejilla2->addWidget(m_decMon, 0, 0);
    rejilla2->addWidget(named<QLabel>(frame2, QStringLiteral("Label4"), QStringLiteral("decimales en artículos")), 0, 1);
    rejilla2->addWidget(m_decFin, 1, 0);
    rejilla2->addWidget(
        named<QLabel>(frame2, QStringLiteral("Label5"), QStringLiteral("decimales en totales de la factura")), 1, 1);

    auto* label12 = named<QLabel>(this, QStringLiteral("Label12"), QStringLiteral("AYUDA PARA FIJAR LOS DECIMALES."));
    QFont negrita = label12->font();
    negrita.setBold(true);
    label12->setFont(negrita);
    auto* label11 = named<QLabel>(this, QStringLiteral("Label11"),
                                  QStringLiteral("Decimales en artículos: número de decimales con los que desea "
                                                 "trabajar por línea de Factura o Documento.")
                                      + QStringLiteral("Decimales en totales de Factura: número de decimales con los "
                                                       "que desea trabajar en los totales finales de la Factura o "
                                                       "Documento."));
    label11->setWordWrap(true);
    label11->setFixedWidth(360);

    // The helper returns both buttons and their row layout; the names are bound by position, so
    // the accept button comes first.
    const auto [command1, command2, botones] =
        form_support::acceptExitRow(this, QStringLiteral("Command1"), QStringLiteral("Command2"));

    auto* columna = new QVBoxLayout(this);
    columna->addWidget(frame1);
    columna->addWidget(frame2);
    columna->addWidget(label12);
    columna->addWidget(label11);
    columna->addLayout(botones);

    connect(command1, &QPushButton::clicked, this, &frmMonedas::Graba);
    connect(command2, &QPushButton::clicked, this, &QDialog::reject);
    // Placed after the fields have been created, because it is handed the whole window to work on.
    Basico::resaltaCampos(this, false);
    auto* teclas = new form_support::FormKeys(this);
    teclas->onRelease(Qt::Key_Escape, [this] { reject(); });
    teclas->onRelease(Qt::Key_F6, [this] { Graba(); });
    teclas->onRelease(Qt::Key_Return, [this] { Graba(); });

    // The boxes are filled last, when they exist and the signals are connected; each one gets the
    // stored text unchanged.
    const Monedas::Ajustes ajustes = Monedas::Lee_Ajustes();
    m_nombre->setText(ajustes.Nombre);
    m_decMon->setText(ajustes.Decimales_Articulos);
    m_decFin->setText(ajustes.Decimales_Totales);
    m_simbolo->setText(ajustes.Simbolo);
    // Centred once the layout and the texts are in place, so the caller only has to run exec.
    Basico::Centra_Formulario(this);
}

void frmMonedas::Graba()
{
    // The members are set by position: name, symbol, article decimals, total decimals. They are
    // texts alike, so a swapped pair would still compile and end up in the wrong setting.
    const Monedas::Ajustes ajustes{m_nombre->text(), m_simbolo->text(), m_decMon->text(), m_decFin->text()};
    // A result that tests true describes the first thing to correct: its message is shown and its
    // field gets the focus. Nothing has been written at this point.
    if (const auto fallo = Monedas::Comprueba_Ajustes(ajustes)) {
        platform::aviso(fallo->mensaje);
        // This order must follow the numeric values of fallo->campo, which is used as the index: 0
        // is the name, 1 the symbol, 2 the article decimals and 3 the total decimals. A new field
        // needs its place in both.
        QLineEdit* campos[] = {m_nombre, m_simbolo, m_decMon, m_decFin};
        campos[int(fallo->campo)]->setFocus();
        return;
    }
    // A failed write names the file in the message and returns before accept, so the typed values
    // are still in the boxes for another try.
    if (!Monedas::Graba_Ajustes(ajustes)) {
        platform::aviso(QStringLiteral("No se ha podido grabar la configuración de las monedas (\"%1\").")
                            .arg(Monedas::Fichero()));
        return;
    }
    accept();
}

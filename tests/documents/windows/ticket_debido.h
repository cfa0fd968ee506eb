// A desk ticket of one line "Pan" 4.50 (VAT included) saved by the editor's own Aceptar through
// the payment window, all of it left "Pendiente".
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "common/window_driver.h"
#include "dialogs/YesNoMem.h"
#include "documents/Graba_Documento.h"
#include "documents/windows/frmTicket.h"
#include "platform/windows/Grid.h"

namespace ticket_debido {

// Fills the editor's grid and total, clicks its cmdOk and settles the payment window from a
// callback armed before that click. A failed ASSERT leaves only this function, so the caller
// carries on after it.
inline void Graba(QWidget* editor)
{
    using testing_support::click;
    using testing_support::control;
    ASSERT_TRUE(YesNoMem::Graba_Respuesta(QStringLiteral("No se han impreso los datos. ¿Desea imprimirlos ahora?"),
                                          QStringLiteral("Atención"), 2));
    frmTicket::Instala();
    // The empty optional means that no posting result comes back. The hook is set through a shared
    // reference and is not put back on return.
    Universal::Ganchos_Grabado().Contabiliza = [](const QString&, qint32, const QString&, double) {
        return std::optional<Universal::Contabilizacion>();
    };
    auto* g = control<platform::Grid>(editor, "Grid");
    g->setRows(2);
    g->setRowTexts(0, {"1", "A1", "Pan", "1", "4.50", "", "4.50", "", "21"});
    control<QCheckBox>(editor, "chIvaIncluido")->setChecked(true);
    control<QLineEdit>(editor, "txtTotal")->setText("4.50");
    bool cobrado = false;
    testing_support::ModalAction ventana_cobro([&cobrado](QWidget*) {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<frmTicket*>(v); t && t->isVisible()) {
                // The first missing index ends the loop, so the labels must be numbered from 0
                // without gaps. A label and its amount box share the index.
                for (int i = 0; auto* l = t->findChild<QLabel*>(QStringLiteral("Label3(%1)").arg(i)); ++i)
                    if (l->text() == QStringLiteral("Pendiente :"))
                        control<QLineEdit>(t, QStringLiteral("txtEntregado(%1)").arg(i))->setText("4.50");
                click(control<QPushButton>(t, "cmdOk"));
                cobrado = true;
            }
    });
    click(control<QPushButton>(editor, "cmdOk"));
    // Fails if the callback never found a visible frmTicket to accept.
    EXPECT_TRUE(cobrado);
}

} // namespace ticket_debido

#pragma once
// The desk editor on a new ticket, the article "A1" (Pan, 2.42 with VAT) saved by its card.
#include <QComboBox>
#include <gtest/gtest.h>

#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "documents/Graba_Documento.h"
#include "documents/windows/frmTicket.h"
#include "documents/windows/frmUniversal.h"
#include "masters/Arts_Graba.h"

namespace editor_ticket {

// The article on file and the editor's windows installed; the editor not open yet.
inline void Prepara()
{
    Universal::Estado() = Universal::Estado_Editor();
    Arts::Ficha pan;
    pan.codigo = QStringLiteral("A1");
    pan.concepto = QStringLiteral("Pan");
    pan.precios.Selecciona_Nivel(1);
    pan.precios.Pon_Nivel(1, QStringLiteral("2.00"), QStringLiteral("2.42"));
    QString error;
    ASSERT_TRUE(Arts::alta(pan, &error)) << error.toStdString();
    frmUniversal::Instala();
    frmTicket::Instala();
}

// A new document of `tipo` (a ticket unless told) open in the editor, which has the keyboard;
// `sinPregunta` replaces the open one without asking.
inline frmUniversal* Abre(const QString& tipo = QStringLiteral("Ticket"), bool sinPregunta = false)
{
    Universal::Apertura ap;
    ap.Nombre_Form = tipo;
    ap.Sin_Pregunta = sinPregunta;
    EXPECT_TRUE(frmUniversal::Abre(ap));
    testing_support::flushDeletes();
    frmUniversal* editor = frmUniversal::Instancia();
    if (editor) {
        editor->show();
        testing_support::giveKeyboard(editor);
    }
    return editor;
}

inline void Cierra()
{
    Universal::Estado().boPreguntaCierre = false;
    frmUniversal::Descarga();
    testing_support::flushDeletes();
    Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
}

// A code typed in the entry row and the box left, as a scan does.
inline void Codigo(frmUniversal* editor, const QString& codigo)
{
    auto* caja = testing_support::control<QComboBox>(editor, "cmbCodigo");
    caja->setFocus();
    testing_support::focusEvent(caja, QEvent::FocusIn);
    caja->setEditText(codigo);
    testing_support::focusEvent(caja, QEvent::FocusOut);
}

} // namespace editor_ticket

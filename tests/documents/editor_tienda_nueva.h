#pragma once
// The desk editor on a new shop's first day at 10:00, the bread "A1" (2.42 with VAT) on file;
// the editor closed at the end. Keys go through the event queue as the keyboard gives them.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <functional>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include "cash/dias_tienda_fixture.h"
#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "documents/editor_ticket.h"
#include "documents/Universal.h"
#include "documents/windows/frmUniversal.h"
#include "platform/messages.h"

class EditorTiendaNuevaTest : public dias_tienda::DiasTiendaTest {
protected:
    void SetUp() override
    {
        DiasTiendaTest::SetUp();
        a(QDate(2025, 5, 14), 10);
        editor_ticket::Prepara();
    }
    void TearDown() override
    {
        editor_ticket::Cierra();
        DiasTiendaTest::TearDown();
    }
    // The editor shown on a document of 2025 of the type (-1: a new one), with the keyboard; the
    // one before closed without its question.
    static frmUniversal* abre(const QString& tipo, qint32 numero = -1)
    {
        Universal::Estado().boPreguntaCierre = false;
        Universal::Apertura ap;
        ap.Nombre_Form = tipo;
        ap.ID = numero;
        ap.Ano = 2025;
        ap.Sin_Pregunta = true;
        EXPECT_TRUE(frmUniversal::Abre(ap));
        testing_support::flushDeletes();
        frmUniversal* w = frmUniversal::Instancia();
        if (w) {
            w->show();
            testing_support::giveKeyboard(w);
        }
        return w;
    }

    // Digits and the comma typed into a box, key by key.
    static void tecleaEn(QLineEdit* caja, const QString& texto)
    {
        caja->setFocus();
        caja->selectAll();
        for (const QChar c : texto) {
            const Qt::Key k = c == u',' ? Qt::Key_Comma : Qt::Key(Qt::Key_0 + c.digitValue());
            testing_support::key(caja, k, QString(c));
        }
    }

    // "Pasar a" on the document open in the editor, `destino` chosen, its "Aceptar" pressed by
    // `acepta` when given; what it said, answered.
    static QStringList pasaA(frmUniversal* w, const QString& destino, const std::function<void(QPushButton*)>& acepta = {})
    {
        testing_support::ModalAction paso([&](QWidget* d) {
            testing_support::control<QComboBox>(d, "cmbPasar")->setEditText(destino);
            if (acepta)
                acepta(testing_support::control<QPushButton>(d, "cmdOk"));
            else
                testing_support::click(testing_support::control<QPushButton>(d, "cmdOk"));
        });
        platform::MessageScript s;
        s.answer(platform::MsgResult::Ok);
        testing_support::click(testing_support::control<QPushButton>(w, "Command2"));
        EXPECT_TRUE(paso.ran());
        // (what is made opens once the click has ended)
        QCoreApplication::processEvents();
        testing_support::flushDeletes();
        return s.texts();
    }
    // The windows shown besides the editor.
    static QStringList otrasVentanas(const QWidget* editor)
    {
        QStringList l;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w != editor->window() && !w->objectName().isEmpty())
                l << w->objectName();
        return l;
    }
    // On a question `d` over `editor`: its text, then a scan made `tras` ms after the key that
    // raised it (`lectura`, 13 digits unless told), handled `ocupado` ms late; whether it outlived the scan and the windows shown
    // then; a deliberate "No" if it did.
    static void leeEscaneaYNo(QWidget* d, const QWidget* editor, testing_support::KeyClockForTest& reloj, qint64 tras,
                              QString& texto, bool& abierta, QStringList& otras, qint64 ocupado = 0,
                              const QString& lectura = QStringLiteral("8412345678905"))
    {
        texto = testing_support::control<QLabel>(d, QStringLiteral("Label1"))->text();
        testing_support::giveKeyboard(d);
        testing_support::ScannerKeys(reloj, lectura, tras, 3, ocupado).deliver();
        QCoreApplication::processEvents();
        abierta = d->isVisible();
        otras = otrasVentanas(editor);
        if (abierta) {
            reloj.advance(3000);
            testing_support::click(testing_support::control(d, QStringLiteral("Command1")));   // "No"
        }
    }
    // Letters, digits, blanks and commas typed key by key; '\n' is Enter and '\t' Tab.
    static void teclea(const QString& texto)
    {
        for (const QChar c : texto) {
            if (c == u'\n')
                testing_support::keyboardKey(Qt::Key_Return);
            else if (c == u'\t')
                testing_support::keyboardKey(Qt::Key_Tab);
            else if (c.isDigit())
                testing_support::keyboardKey(Qt::Key_0 + c.digitValue(), QString(c));
            else if (c == u',')
                testing_support::keyboardKey(Qt::Key_Comma, QString(c));
            else if (c == u' ')
                testing_support::keyboardKey(Qt::Key_Space, QString(c));
            else
                testing_support::keyboardKey(Qt::Key_A + (c.toUpper().unicode() - u'A'), QString(c));
        }
    }
};

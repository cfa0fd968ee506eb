#pragma once
// The desk editor's window tests on a new shop on 10/05/2026 at 12:30, with its 2026 file and the
// editor's services as the program installs them; the editor left open is closed at the end
// without its question, and the services and the clock are put back.
#include "common/window_driver.h"
#include "documents/documentos_fixture.h"
#include "documents/Graba_Documento.h"
#include "documents/Universal.h"
#include "documents/windows/frmUniversal.h"
#include "platform/clock.h"

class EditorTiendaTest : public DocumentosTest {
protected:
    void SetUp() override
    {
        DocumentosTest::SetUp();
        platform::Clock::set(QDateTime(QDate(2026, 5, 10), QTime(12, 30)));
        ano(2026);
        Universal::Ganchos() = Universal::Servicios();
        Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
    }
    void TearDown() override
    {
        Universal::Estado().boPreguntaCierre = false;
        frmUniversal::Descarga();
        testing_support::flushDeletes();
        Universal::Ganchos() = Universal::Servicios();
        Universal::Ganchos_Grabado() = Universal::Servicios_Grabado();
        platform::Clock::reset();
        DocumentosTest::TearDown();
    }
    // The editor opened on a document of the type of `ano` (-1: a new one), the one before closed
    // without its question.
    frmUniversal* abreDoc(const QString& tipo, qint32 id = -1, int ano = 2026)
    {
        Universal::Estado().boPreguntaCierre = false;
        Universal::Apertura ap;
        ap.Nombre_Form = tipo;
        ap.ID = id;
        ap.Ano = ano;
        EXPECT_TRUE(frmUniversal::Abre(ap));
        return frmUniversal::Instancia();
    }
};

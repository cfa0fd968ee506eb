#pragma once
#include <QStringList>

#include "platform/clock.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"
#include "reports/informes_fixture.h"

// A report window's test: the clock at noon of 10/03/2026 and that year's file made.
class VentanaInformeTest : public InformesTest {
protected:
    void SetUp() override
    {
        InformesTest::SetUp();
        platform::Clock::set(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
        ano(2026);
    }
    void TearDown() override
    {
        platform::Clock::reset();
        InformesTest::TearDown();
    }
    // The texts printed that are not blank, trimmed unless told.
    static QStringList textos(const platform::PrintRecording& g, bool recorta = true)
    {
        QStringList l;
        for (const auto& i : g.items())
            if (i.kind == platform::PrintedItem::Kind::Text && !i.text.trimmed().isEmpty())
                l << (recorta ? i.text.trimmed() : i.text);
        return l;
    }
    // A grid row's cells from column 1.
    static QStringList fila(const platform::Grid* g, int f)
    {
        QStringList l;
        for (int c = 1; c < g->cols(); ++c)
            l << g->textMatrix(f, c);
        return l;
    }
};

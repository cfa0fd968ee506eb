#pragma once
// Printing in series in window tests: the editor's hooks as the program installs them, invoices
// stored by the desk save, and Cancel pressed on the run's bar.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "common/window_driver.h"
#include "documents/editor_tienda_fixture.h"
#include "documents/Graba_Documento.h"
#include "documents/Universal.h"
#include "documents/windows/frmIFacSer.h"
#include "documents/windows/frmUniversal.h"
#include "platform/windows/progress.h"

namespace serie_test {

// The editor's tests with the hooks a series print needs.
class SerieTest : public EditorTiendaTest {
protected:
    void SetUp() override
    {
        EditorTiendaTest::SetUp();
        Universal::Ganchos().Impresion_En_Serie_Abierta = [] { return frmIFacSer::boAbierto(); };
        frmUniversal::Instala();
    }
};

// An invoice of "Contado" stored by the desk save, its one line "Caja<series><number>".
inline bool factura(qint32 n, const QString& serie)
{
    Universal::Documento_Grabar d;
    d.doc.Nombre_Form = QStringLiteral("Fact");
    d.doc.Numero = n;
    d.doc.Serie = serie;
    d.doc.Fecha = QDate(2026, 5, 10);
    d.doc.Cliente = QStringLiteral("Contado");
    d.doc.Lineas.push_back({QStringLiteral("1"), QString(), QStringLiteral("Caja%1%2").arg(serie).arg(n), QStringLiteral("1"),
                            QStringLiteral("10.00"), QString(), QStringLiteral("10.00"), QString(), QStringLiteral("21")});
    d.Total = QStringLiteral("12.10");
    d.Corrector = 0;
    d.Forma_Pago = QStringLiteral("Efectivo");
    return Universal::Graba_Documento(d).ok;
}

// While it lives the run's bar shows at once; "Cancelar" is pressed on it the first time
// `cuando` holds while it shows (asked between the run's steps). `botones` names what was pressed.
class CancelaTanda {
public:
    explicit CancelaTanda(std::function<bool()> cuando)
        : m_retraso(platform::ProgressBar::showDelay())
    {
        platform::ProgressBar::setShowDelay(0);
        m_vigia.setInterval(0);
        QObject::connect(&m_vigia, &QTimer::timeout, [this, cuando = std::move(cuando)] {
            if (!botones.isEmpty())
                return;
            for (QWidget* v : QApplication::topLevelWidgets())
                if (v->objectName() == QLatin1String("frmAvance") && v->isVisible() && cuando())
                    if (auto* cancelar = v->findChild<QPushButton*>(QStringLiteral("cmdCancelar"))) {
                        botones << cancelar->text();
                        testing_support::click(cancelar);
                    }
        });
        m_vigia.start();
    }
    ~CancelaTanda() { platform::ProgressBar::setShowDelay(m_retraso); }
    QStringList botones;

private:
    int m_retraso;
    QTimer m_vigia;
};

} // namespace serie_test

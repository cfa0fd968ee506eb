// One figure of what a desk document asks, on a new shop: each document typed in the editor
// (three loaves of "A1"), given a final discount and a withholding as a cashier types them,
// saved by the editor's own save through the payment window, then read by every reader of its
// payable: the editor's "TOTAL A PAGAR", the payment window's total and proposal, the stored
// row, the printed ticket, the A4 page and the receipt (read back with pdftotext), the till and
// its "Cobrar", and the closing per payment method. Each equals the payable worked by hand, in
// whole cents.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <utility>

#include "cash/Recibos.h"
#include "cash/windows/impresion_recibo.h"
#include "common/lector_pdf.h"
#include "common/window_driver.h"
#include "common/window_keyboard.h"
#include "dialogs/ConfSep.h"
#include "dialogs/Cor.h"
#include "dialogs/Monedas.h"
#include "dialogs/YesNoMem.h"
#include "documents/editor_tienda_nueva.h"
#include "documents/Pasar.h"
#include "documents/windows/frmUniversal.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"
#include "pos/Ticket_Tactil.h"
#include "pos/Ticket_Texto.h"

using testing_support::click;
using testing_support::control;
using testing_support::ModalAction;

namespace {

enum class Descuento { Ninguno, Absoluto, Porcentaje };

struct Fila {
    std::string nombre;
    const char* tipo;        // "Ticket", "Alb", "Fact", or "Abono": an invoice passed into its credit note
    Descuento descuento;     // "1,50" in the discount box, or "12,5" % in "Descuento total"
    bool retencion;          // 15 % typed in the withholding box
    bool registrado;         // the customer on file, else the shop's cash customer
    qint64 pagable;          // worked by hand, in cents
    qint64 retenido;         // the withholding worked by hand, in cents
};

void PrintTo(const Fila& f, std::ostream* os)
{
    *os << f.nombre;
}

// Three loaves: 7.26 with VAT (6.00 + 1.26 at 21 %). 1.50 off takes 1.24 off the base; 12.5 %
// off every line leaves 5.25 + 1.10. 15 % withheld of the base: 0.90, 0.71, 0.79.
std::vector<Fila> filas()
{
    struct Cifras {
        Descuento d;
        const char* nombre;
        qint64 sin, con, retenido;   // payable without and with the withholding, and what it keeps
    };
    const Cifras cifras[] = {
        {Descuento::Ninguno, "SinDescuento", 726, 636, 90},
        {Descuento::Absoluto, "DescuentoAbsoluto", 576, 505, 71},
        {Descuento::Porcentaje, "PorcentajeConComa", 635, 556, 79},
    };
    std::vector<Fila> r;
    for (const char* tipo : {"Ticket", "Alb", "Fact", "Abono"})
        for (const Cifras& c : cifras)
            for (const bool retencion : {false, true}) {
                // (a ticket shows no withholding box)
                if (retencion && QLatin1String(tipo) == QLatin1String("Ticket"))
                    continue;
                for (const bool registrado : {true, false}) {
                    const qint64 signo = QLatin1String(tipo) == QLatin1String("Abono") ? -1 : 1;
                    r.push_back({std::string(tipo) + '_' + c.nombre + (retencion ? "_Retencion" : "") + (registrado ? "_Cliente" : "_Contado"),
                                 tipo, c.d, retencion, registrado, signo * (retencion ? c.con : c.sin),
                                 retencion ? signo * c.retenido : 0});
                }
            }
    return r;
}

QString importe(qint64 centimos)
{
    return Basico::Importe_SQL(double(centimos) / 100);
}

qint64 centimos(const QString& texto)
{
    return std::llround(Basico::Numero_Tecleado(texto) * 100);
}

class PagableLectoresTest : public EditorTiendaNuevaTest, public ::testing::WithParamInterface<Fila> {
protected:
    void SetUp() override
    {
        EditorTiendaNuevaTest::SetUp();
        // A kind of total discount, as its list window keeps it.
        ASSERT_TRUE(Cor::Asegura_Tabla(QStringLiteral("TDescAbs")));
        ASSERT_EQ(Cor::Inserta_Nombre(QStringLiteral("TDescAbs"), QStringLiteral("Promo")), Cor::Alta::Hecha);
        // A new document is not printed at its save.
        ASSERT_TRUE(YesNoMem::Graba_Respuesta(QStringLiteral("No se han impreso los datos. ¿Desea imprimirlos ahora?"),
                                              QStringLiteral("Atención"), 2));
        Basico::boImprimir = false;
        ASSERT_TRUE(m_salida.isValid());
    }
    void TearDown() override
    {
        Basico::boImprimir = m_imprimir;
        EditorTiendaNuevaTest::TearDown();
    }

    // "TOTAL A PAGAR" as the editor shows it: the total box of a ticket, the box under the
    // discount of the others (the total box while it is empty).
    static qint64 aPagarEditor(frmUniversal* w, const QString& tipo)
    {
        const QString subtotal = control<QLineEdit>(w, "txtSubTotal")->text();
        return centimos(tipo == QLatin1String("Ticket") || subtotal.isEmpty() ? control<QLineEdit>(w, "txtTotal")->text() : subtotal);
    }

    // What the payment window showed.
    struct Ventana {
        bool abierta = false;
        qint64 total = 0;       // lblTotal
        qint64 propuesto = 0;   // its rows added up
        QString faltan;
    };

    // The editor's save: the payment window, where the cashier hands over in cash what it asks.
    Ventana graba(frmUniversal* w)
    {
        Ventana v;
        ModalAction cobro([&v](QWidget* d) {
            v.abierta = d->objectName() == QLatin1String("frmTicket");
            if (!v.abierta)
                return;
            v.total = centimos(control<QLabel>(d, "lblTotal")->text());
            QLineEdit* efectivo = nullptr;
            std::vector<QLineEdit*> filas;
            for (int i = 0; auto* l = d->findChild<QLabel*>(QStringLiteral("Label3(%1)").arg(i)); ++i) {
                auto* e = control<QLineEdit>(d, QStringLiteral("txtEntregado(%1)").arg(i));
                v.propuesto += centimos(e->text());
                filas.push_back(e);
                if (l->text() == QStringLiteral("Efectivo :"))
                    efectivo = e;
            }
            ASSERT_TRUE(efectivo);
            for (QLineEdit* e : filas)
                e->clear();
            efectivo->setText(importe(v.total));
            QPointer<QWidget> ventana(d);
            click(control<QPushButton>(d, "cmdOk"));
            // (the change shown, the window closed)
            if (ventana && ventana->isVisible())
                click(control<QPushButton>(ventana, "Command7"));
        });
        click(control<QPushButton>(w, "cmdOk"));
        EXPECT_TRUE(cobro.ran());
        return v;
    }

    // What a PDF written by `imprime` reads.
    QString pdf(const QString& nombre, const std::function<void()>& imprime)
    {
        const QString fichero = m_salida.filePath(nombre + QStringLiteral(".pdf"));
        auto previa = platform::setPrinter(platform::Printer::pdf(fichero));
        imprime();
        platform::setPrinter(std::move(previa));
        EXPECT_TRUE(QFile::exists(fichero)) << nombre.toStdString();
        return testing_support::textoPdf(fichero);
    }

    QTemporaryDir m_salida;
    const bool m_imprimir = Basico::boImprimir;
};

TEST_P(PagableLectoresTest, CadaLectorLeeElPagable)
{
    const Fila& f = GetParam();
    const QDate dia(2025, 5, 14);
    const bool abono = QLatin1String(f.tipo) == QLatin1String("Abono");
    const QString tipo = abono ? QStringLiteral("Fact") : QString::fromLatin1(f.tipo);
    const char* tipoGuardado = abono ? "Fact" : f.tipo;
    const bool ticket = tipo == QLatin1String("Ticket");

    // Typed as a cashier types it.
    frmUniversal* w = abre(tipo);
    ASSERT_TRUE(w);
    if (f.registrado) {
        control<QComboBox>(w, "cmbClientes")->setCurrentText(dias_tienda::kCliente);
        w->Establece_Comunes_Clientes();
    }
    control(w, "cmbCodigo")->setFocus();
    // (a ticket enters the line from the units; the others pass price, discount and amount)
    teclea(ticket ? QStringLiteral("A1\n3\n") : QStringLiteral("A1\n3\n\n\n\n"));
    ASSERT_EQ(control<platform::Grid>(w, "Grid")->rows(), 2);
    if (f.retencion)
        tecleaEn(control<QLineEdit>(w, "txtPorcRet"), QStringLiteral("15"));
    if (f.descuento == Descuento::Absoluto) {
        control<QComboBox>(w, "cmbTDescuento")->setCurrentText(QStringLiteral("Promo"));
        tecleaEn(control<QLineEdit>(w, "txtDtoAbs"), QStringLiteral("1,50"));
    } else if (f.descuento == Descuento::Porcentaje) {
        ModalAction porcentaje([](QWidget* d) {
            tecleaEn(control<QLineEdit>(d, "Text1"), QStringLiteral("12,5"));
            click(control<QPushButton>(d, "cmdOk"));
        });
        click(control<QPushButton>(w, "Command15"));
        ASSERT_TRUE(porcentaje.ran());
    }
    const qint64 pagable = abono ? -f.pagable : f.pagable;
    EXPECT_EQ(aPagarEditor(w, tipo), pagable) << "el editor";

    // Saved through the payment window: it asks the payable, proposes it, and takes it.
    const Ventana v = graba(w);
    ASSERT_TRUE(v.abierta);
    EXPECT_EQ(v.total, pagable) << "la ventana de cobro";
    // (a new document's window proposes nothing; never another figure)
    EXPECT_TRUE(v.propuesto == 0 || v.propuesto == pagable) << "lo que propone: " << v.propuesto;
    const qint32 numero = ultimo(tipoGuardado);
    ASSERT_GT(numero, 0);
    EXPECT_EQ(this->pagable(tipoGuardado, numero, 2025), pagable) << "lo guardado";

    QString tipoLeido = tipo;
    qint32 leido = numero;
    QDate diaLeido = dia;
    if (abono) {
        // The credit note made the next day by "Pasar a" on the stored invoice.
        diaLeido = dia.addDays(1);
        a(diaLeido, 10);
        w = abre(tipo, numero);
        ASSERT_TRUE(w);
        EXPECT_EQ(pasaA(w, QStringLiteral("Factura de abono")), QStringList {Universal::kMsgPasoHecho});
        leido = ultimo("Fact");
        ASSERT_NE(leido, numero);
        EXPECT_EQ(this->pagable("Fact", leido, 2025), f.pagable) << "el abono guardado";
    }

    // The stored document in the editor, and its ticket printed.
    w = abre(tipoLeido, leido);
    ASSERT_TRUE(w);
    EXPECT_EQ(aPagarEditor(w, tipoLeido), f.pagable) << "el editor con lo guardado";
    {
        const QStringList impreso =
            Universal::Texto_Ticket_No_Grafico(w->Documento_Para_Ticket(), tipoLeido == QLatin1String("Fact"), true).Texto.split(QStringLiteral("\r\n"));
        // The last total printed: "Total a pagar" under a discount, else the series' caption.
        const Universal::Documento_Ticket d = w->Documento_Para_Ticket();
        const QString rotulo = Universal::Lee_Conf_Impresion(d.Serie).Resenas.value(5).trimmed();
        QString total;
        for (const QString& l : impreso) {
            const QString x = l.simplified();
            if (x.startsWith(QStringLiteral("Total a pagar:")) || (!rotulo.isEmpty() && x.startsWith(rotulo + u' ')))
                total = x.section(u' ', -1);
        }
        EXPECT_EQ(centimos(total), f.pagable) << "el ticket impreso\n" << impreso.join(u'\n').toStdString();
    }

    // The A4 page.
    if (!ticket) {
        const QString texto = pdf(QString::fromStdString(f.nombre), [&] { click(control(w, "Command26")); });
        const QString esperado = ConfSep::Formateo_Numerico(Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, double(f.pagable) / 100));
        EXPECT_TRUE(texto.contains(esperado)) << "la página A4: " << esperado.toStdString() << "\n" << texto.toStdString();
    }

    // The receipt "Pasar a" makes of an invoice or a delivery note, printed.
    if (!ticket && !abono) {
        std::vector<Universal::Recibo_Preparado> recibos;
        const auto gancho = std::exchange(Universal::Ganchos().Recibo,
                                          [&recibos](const Universal::Recibo_Preparado& p) { recibos.push_back(p); });
        EXPECT_EQ(pasaA(w, QStringLiteral("Recibo")), QStringList {Universal::kMsgReciboPreparado});
        Universal::Ganchos().Recibo = gancho;
        ASSERT_EQ(recibos.size(), 1u);
        const Universal::Recibo_Preparado& p = recibos.front();
        EXPECT_EQ(centimos(p.Importe), f.pagable) << "el recibo";
        Recibos::Recibo r;
        r.Numero = QStringLiteral("1");
        r.Importe = p.Importe;
        r.Expedicion = p.Expedicion;
        r.Concepto = p.Concepto;
        r.Pagador = p.Pagador;
        const QString texto = pdf(QString::fromStdString(f.nombre) + QStringLiteral("_recibo"), [&] {
            QString error;
            EXPECT_TRUE(Recibos::Imprime_Recibo_Suelto(r, &error)) << error.toStdString();
        });
        EXPECT_TRUE(texto.contains(importe(f.pagable))) << "el recibo impreso\n" << texto.toStdString();
    }
    Universal::Estado().boPreguntaCierre = false;
    frmUniversal::Descarga();
    testing_support::flushDeletes();

    // The till shows the stored ticket at its payable, and "Cobrar" stores it again so.
    if (ticket) {
        Tactil::Ticket t;
        t.Filas_Visibles = 8;
        t.Numero_Ticket = numero;
        t.Ano = 2025;
        ASSERT_TRUE(Tactil::Muestra_Ticket(t));
        EXPECT_EQ(std::llround(Tactil::Total_Mostrado(t) * 100), f.pagable) << "la caja";
        cobroTactil::Opciones o;
        o.Imprimir = false;
        const cobroTactil::Fin fin =
            cobroTactil::Finaliza_Venta(t, m_nombres, textos({{QStringLiteral("Efectivo"), f.pagable}}), o, cobroTactil::Pasos());
        ASSERT_TRUE(fin.ok) << fin.error.toStdString();
        EXPECT_EQ(this->pagable("Ticket", numero, 2025), f.pagable) << "tras Cobrar";
    }

    // The closing per payment method: what cash took that day, per rate the base and VAT whole,
    // the withholding on a row of its own.
    const CierreCont::Resultado c = CierreCont::Calcula_Cierre_Contable(diaLeido, QStringLiteral("Efectivo"), std::nullopt);
    ASSERT_TRUE(c.ok) << c.mensaje.toStdString();
    EXPECT_EQ(c.Total_Lista, f.pagable) << "el cierre por forma de pago";
    EXPECT_EQ(c.Retencion, f.retenido) << "su retención";
    EXPECT_EQ(c.Total - c.Retencion, c.Total_Lista);
    EXPECT_EQ(lee(diaLeido).Ventas, f.pagable) << "Total ventas del cierre";
}

INSTANTIATE_TEST_SUITE_P(Tabla, PagableLectoresTest, ::testing::ValuesIn(filas()),
                         [](const ::testing::TestParamInfo<Fila>& i) { return i.param.nombre; });

} // namespace

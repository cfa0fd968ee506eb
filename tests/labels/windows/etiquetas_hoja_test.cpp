#include "etiquetas_fixture.h"

#include <QCheckBox>
#include <QPushButton>

#include "common/window_driver.h"
#include "labels/windows/frmEtiquetas.h"
#include "labels/windows/impresion_etiquetas.h"
#include "masters/windows/frmLocArts.h"
#include "masters/windows/frmLocArtsExt.h"
#include "platform/messages.h"
#include "platform/windows/Grid.h"
#include "platform/windows/printer.h"

namespace {

constexpr double kTwipsMm = 1440.0 / 25.4;

using Elemento = platform::PrintedItem;

bool seCruzan(const Elemento& a, const Elemento& b)
{
    auto orden = [](double p, double q) { return std::pair(std::min(p, q), std::max(p, q)); };
    const auto [ax1, ax2] = orden(a.x, a.x2);
    const auto [ay1, ay2] = orden(a.y, a.y2);
    const auto [bx1, bx2] = orden(b.x, b.x2);
    const auto [by1, by2] = orden(b.y, b.y2);
    return a.page == b.page && ax1 < bx2 && bx1 < ax2 && ay1 < by2 && by1 < ay2;
}

// Every text's line box against every bar: the texts that lie on a bar.
QStringList textosSobreBarras(const std::vector<Elemento>& elementos)
{
    QStringList r;
    for (const Elemento& t : elementos) {
        if (t.kind != Elemento::Kind::Text)
            continue;
        for (const Elemento& b : elementos)
            if (b.kind == Elemento::Kind::FilledBox && seCruzan(t, b)) {
                r << t.text;
                break;
            }
    }
    return r;
}

int cuenta(const std::vector<Elemento>& elementos, Elemento::Kind tipo)
{
    return int(std::count_if(elementos.begin(), elementos.end(), [tipo](const Elemento& e) { return e.kind == tipo; }));
}

} // namespace

class HojaEtiquetas : public EtiquetasTest {};

// The shipped layout "Ejemplo" as the first list writes it: EAN codes print as EAN, bars drawn
// as boxes (no picture), and no text lies on the bars, the price at 0,65 included.
TEST_F(HojaEtiquetas, DisposicionDeEjemploSinCrucesYEnEan)
{
    alta(QStringLiteral("8412345678905"), QStringLiteral("Bolígrafo azul de punta fina con capuchón"),
         QStringLiteral("0.54"), QStringLiteral("0.65"));
    alta(QStringLiteral("12345670"), QStringLiteral("Goma"), QStringLiteral("1000"), QStringLiteral("1210"));
    alta(QStringLiteral("ABC-123"), QStringLiteral("Cuaderno"), QStringLiteral("2"), QStringLiteral("2.42"));
    alta(QStringLiteral("CODIGO-LARGO-2026"), QStringLiteral("Archivador"), QStringLiteral("3"), QStringLiteral("3.63"));
    platform::PrintRecording r;
    ASSERT_TRUE(Etiquetas::Imprimir(una({QStringLiteral("8412345678905"), QStringLiteral("12345670"),
                                         QStringLiteral("ABC-123"), QStringLiteral("CODIGO-LARGO-2026")}),
                                    0, 1, 1));
    EXPECT_EQ(cuenta(r.items(), Elemento::Kind::Picture), 0);
    // EAN-13: 30 bars; EAN-8: 22; then the Code 39 codes, 5 bars a character with the markers.
    EXPECT_EQ(cuenta(r.items(), Elemento::Kind::FilledBox), 30 + 22 + 9 * 5 + 19 * 5);
    for (const char* texto : {"0.65 €", "1210.00 €", "2.42 €", "3.63 €"})
        EXPECT_TRUE(r.texts().contains(QString::fromUtf8(texto))) << texto;
    EXPECT_EQ(textosSobreBarras(r.items()), QStringList());
    // Each bar keeps inside its label (70 mm wide from the side margin 0).
    for (const Elemento& b : r.items()) {
        if (b.kind == Elemento::Kind::FilledBox) {
            EXPECT_EQ(std::floor(b.x / kTwipsMm / 70), std::floor((b.x2 / kTwipsMm - 1e-6) / 70));
        }
    }
}

// A layout of the shop's that puts texts where the bars would run: the bars stop before a text
// to their right, end above a text under their top, and start under a text over their top.
TEST_F(HojaEtiquetas, LasBarrasDejanSitioALosTextos)
{
    alta(QStringLiteral("ABC-123"), QStringLiteral("Cuaderno"), QStringLiteral("2"), QStringLiteral("2.42"));
    const ConfEts::Ficheros f = ConfEts::Nombres_Ficheros(QStringLiteral("1"));
    struct Caso {
        const char* h_PVP;
        const char* v_PVP;
        const char* v_concepto;
        const char* v_Texto;
    };
    const Caso casos[] = {
        {"20", "5", "29", "30"},   // the price inside the bars' width
        {"0", "10", "29", "30"},   // the price from the bars' left edge, under their top
        {"40", "5", "1", "30"},    // the concept over the bars' top, from their left edge
        {"40", "5", "29", "8"},    // the shop's text across the bars
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.h_PVP) + " " + c.v_PVP + " " + c.v_concepto + " " + c.v_Texto);
        ConfEts::Campos campos = ConfEts::Carga_Etiqueta(f);
        campos.insert(QStringLiteral("h_cbarras"), QStringLiteral("2"));
        campos.insert(QStringLiteral("v_cbarras"), QStringLiteral("3"));
        campos.insert(QStringLiteral("alto_cbarras"), QStringLiteral("14"));
        campos.insert(QStringLiteral("h_PVP"), QString::fromLatin1(c.h_PVP));
        campos.insert(QStringLiteral("v_PVP"), QString::fromLatin1(c.v_PVP));
        campos.insert(QStringLiteral("h_concepto"), QStringLiteral("2"));
        campos.insert(QStringLiteral("v_concepto"), QString::fromLatin1(c.v_concepto));
        campos.insert(QStringLiteral("texto"), QStringLiteral("Papelería"));
        campos.insert(QStringLiteral("v_Texto"), QString::fromLatin1(c.v_Texto));
        ASSERT_TRUE(ConfEts::GrabaEtiqueta(f, campos));
        platform::PrintRecording r;
        ASSERT_TRUE(Etiquetas::Imprimir(una({QStringLiteral("ABC-123")}), 0, 1, 1));
        EXPECT_EQ(textosSobreBarras(r.items()), QStringList());
        EXPECT_GT(cuenta(r.items(), Elemento::Kind::FilledBox), 0) << "the bars still print";
        EXPECT_TRUE(r.texts().contains(QStringLiteral("2.42 €")));
        EXPECT_TRUE(r.texts().contains(QStringLiteral("Papelería")));
    }
}

// The labels of the second catalogue's search carry the catalogue's prices, not those of an
// article of the same code in the main file.
TEST_F(HojaEtiquetas, EtiquetasDelCatalogoConSusPrecios)
{
    alta(QStringLiteral("8412345678905"), QStringLiteral("Tuerca"), QStringLiteral("2"), QStringLiteral("2.42"));
    alta(QStringLiteral("8412345678905"), QStringLiteral("Tuerca de catálogo"), QStringLiteral("8"),
         QStringLiteral("9.68"), Arts::Catalogo::ArtsExt);
    frmEtiquetas::Instala();
    QPointer<frmLocArtsExt> busqueda = frmLocArtsExt::Entrar(QStringLiteral("Concepto"));
    ASSERT_TRUE(busqueda);
    auto* etiquetas = testing_support::control<QPushButton>(busqueda, "Command7");
    EXPECT_FALSE(etiquetas->isHidden());
    testing_support::click(etiquetas);
    frmEtiquetas* w = frmEtiquetas::Instancia();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->Lista().size(), 1u);
    EXPECT_EQ(w->Lista()[0].Catalogo, Arts::Catalogo::ArtsExt);
    {
        platform::PrintRecording r;
        w->Imprimir(1, 1);
        EXPECT_TRUE(r.texts().contains(QStringLiteral("9.68 €")));
        EXPECT_FALSE(r.texts().contains(QStringLiteral("2.42 €")));
    }
    w->close();
    delete busqueda.data();
    testing_support::flushDeletes();

    // The main search's labels keep the main file's prices.
    QPointer<frmLocArts> principal = frmLocArts::Entrar(QStringLiteral("Concepto"));
    testing_support::click(testing_support::control<QPushButton>(principal, "Command7"));
    ASSERT_TRUE(frmEtiquetas::Instancia());
    {
        platform::PrintRecording r;
        frmEtiquetas::Instancia()->Imprimir(1, 1);
        EXPECT_TRUE(r.texts().contains(QStringLiteral("2.42 €")));
    }
    frmEtiquetas::Instancia()->close();
    delete principal.data();
    testing_support::flushDeletes();
    frmLocArts::Dialogos_Busqueda().Etiquetas = nullptr;
    frmLocArtsExt::Dialogos_Busqueda().Etiquetas = nullptr;
}

// With the supplier reference shown in the search, the labels still take each article by its
// own code: a reference that is another article's code, none at all, or no article's code.
TEST_F(HojaEtiquetas, EtiquetasConLaReferenciaALaVista)
{
    alta(QStringLiteral("8412345678905"), QStringLiteral("Tuerca"), QStringLiteral("2"), QStringLiteral("2.42"),
         Arts::Catalogo::Arts, QStringLiteral("ABC-123"));
    alta(QStringLiteral("ABC-123"), QStringLiteral("Cuaderno"), QStringLiteral("4"), QStringLiteral("4.84"));
    alta(QStringLiteral("CLAVO-1"), QStringLiteral("Clavo"), QStringLiteral("0.5"), QStringLiteral("0.61"),
         Arts::Catalogo::Arts, QStringLiteral("R-77"));
    frmEtiquetas::Instala();
    QPointer<frmLocArts> busqueda = frmLocArts::Entrar(QStringLiteral("Concepto"));
    ASSERT_TRUE(busqueda);
    testing_support::control<QCheckBox>(busqueda, "Check1")->setChecked(true);
    auto* rejilla = testing_support::control<platform::Grid>(busqueda, "Grid");
    ASSERT_EQ(rejilla->rows(), 4);
    EXPECT_EQ(rejilla->textMatrix(1, 2), QStringLiteral("R-77"));
    testing_support::click(testing_support::control<QPushButton>(busqueda, "Command7"));
    frmEtiquetas* w = frmEtiquetas::Instancia();
    ASSERT_TRUE(w);
    QStringList codigos, conceptos;
    for (const Etiquetas::Fila& f : w->Lista())
        codigos << f.Codigo, conceptos << f.Concepto;
    EXPECT_EQ(codigos, (QStringList{"CLAVO-1", "ABC-123", "8412345678905"}));
    EXPECT_EQ(conceptos, (QStringList{"Clavo", "Cuaderno", "Tuerca"}));
    {
        platform::PrintRecording r;
        w->Imprimir(1, 1);
        for (const char* precio : {"0.61 €", "4.84 €", "2.42 €"})
            EXPECT_EQ(r.texts().count(QString::fromUtf8(precio)), 1) << precio;
    }
    w->close();
    delete busqueda.data();
    testing_support::flushDeletes();
    frmLocArts::Dialogos_Busqueda().Etiquetas = nullptr;
    frmLocArtsExt::Dialogos_Busqueda().Etiquetas = nullptr;
}

// A double label: both faces print an EAN code as EAN; a Code 39 code on the second face takes
// the layout's width, and a width of 0 there prints no bars.
TEST_F(HojaEtiquetas, EtiquetaDobleConSusDosCaras)
{
    alta(QStringLiteral("8412345678905"), QStringLiteral("Tuerca"), QStringLiteral("2"), QStringLiteral("2.42"));
    alta(QStringLiteral("ABC-123"), QStringLiteral("Cuaderno"), QStringLiteral("2"), QStringLiteral("2.42"));
    const ConfEts::Ficheros f = ConfEts::Nombres_Ficheros(QStringLiteral("1"));
    ConfEts::Campos campos = ConfEts::Carga_Etiqueta(f);
    campos.insert(QStringLiteral("Check13"), QStringLiteral("1"));
    campos.insert(QStringLiteral("Check8"), QStringLiteral("1"));
    campos.insert(QStringLiteral("h_cbarras2"), QStringLiteral("36"));
    campos.insert(QStringLiteral("v_cbarras2"), QStringLiteral("14"));
    campos.insert(QStringLiteral("ancho_cbarras2"), QStringLiteral("0"));
    campos.insert(QStringLiteral("alto_cbarras2"), QStringLiteral("10"));
    ASSERT_TRUE(ConfEts::GrabaEtiqueta(f, campos));
    const struct {
        const char* codigo;
        const char* ancho2;
        int barras;
    } casos[] = {
        {"8412345678905", "0", 30 + 30},
        {"ABC-123", "0", 45},
        {"ABC-123", "30", 45 + 45},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.codigo) + " " + c.ancho2);
        campos.insert(QStringLiteral("ancho_cbarras2"), QString::fromLatin1(c.ancho2));
        ASSERT_TRUE(ConfEts::GrabaEtiqueta(f, campos));
        platform::PrintRecording r;
        ASSERT_TRUE(Etiquetas::Imprimir(una({QString::fromLatin1(c.codigo)}), 0, 1, 1));
        EXPECT_EQ(cuenta(r.items(), Elemento::Kind::FilledBox), c.barras);
        EXPECT_EQ(textosSobreBarras(r.items()), QStringList());
    }
}

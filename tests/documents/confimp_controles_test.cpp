/*
 * Checks the conversion between a print layout, stored as numbered text lines, and the controls of
 * its designer. Carga_Controles splits lines into control values, Escribe_Control rebuilds the
 * line behind one control, and Prepara_Grabacion applies the remaining changes before a save. One
 * line can feed two controls, so both directions must agree on the marks that separate them. The
 * last test covers the preview, whose positions are computed from the same lines.
 */
#include <gtest/gtest.h>

#include "common/fixtures.h"
#include "documents/ConfImp_Controles.h"

namespace {

// The initial layout with some lines replaced (fixed line numbers).
ConfImp::Disposicion controlesDisposicion(const QMap<int, QString>& cambios = {})
{
    ConfImp::Disposicion d = ConfImp::Lee_Lineas(ConfImp::Disposicion_Inicial());
    for (auto it = cambios.begin(); it != cambios.end(); ++it)
        EXPECT_TRUE(d.Fija(it.key(), it.value()));
    return d;
}

} // namespace

TEST(ConfImpControles, FormasAntiguasYCompuestas)
{
    const struct {
        int linea;
        const char* valor;
        QMap<QString, QString> controles;
        const char* linea_tras_cargar;   // "" when unchanged
    } casos[] = {
        {12, "2.5", {{"txtTitIniX", "2.5"}, {"txtTfnoIniX", "3.97"}}, "2.5@3.97"},
        {13, "1", {{"txtTitIniY", "1"}, {"txtTfnoIniY", "8.82"}}, "1@8.82"},
        {12, "2.5@4", {{"txtTitIniX", "2.5"}, {"txtTfnoIniX", "4"}}, ""},
        {16, "12.3", {{"txtNumeroIniX", "12.3"}, {"txtResTfno", "Tfno.:"}}, "12.3Tfno.:"},
        {16, "12.3@", {{"txtNumeroIniX", "12.3"}, {"txtResTfno", ""}}, ""},
        {16, "12.3Telf:", {{"txtNumeroIniX", "12.3"}, {"txtResTfno", "Telf:"}}, ""},
        {17, "9.5@", {{"txtFechaIniX", "9.5"}, {"chTfno", "1"}}, ""},
        {17, "9.5", {{"txtFechaIniX", "9.5"}, {"chTfno", "0"}}, ""},
        {20, "11Cliente:", {{"txtNombreIniX", "11"}, {"txtResNombre", "Cliente:"}}, ""},
        {24, "2@", {{"txtNombreIniY", "2"}, {"chNombre", "0"}}, ""},
        {24, "2x", {{"txtNombreIniY", "2"}, {"chNombre", "1"}}, ""},
        {30, "6@", {{"txtCifIniY", "6"}, {"chCif", "0"}}, ""},
        {31, "1Cliente", {{"chRecCliente", "1"}, {"txtResCli", "Cliente"}}, ""},
        {31, "0", {{"chRecCliente", "0"}, {"txtResCli", ""}}, ""},
        {91, "4*Forma de pago  ", {{"txtFPagoAncho", "4"}, {"txtResPago", "Forma de pago"}}, ""},
        {94, "3.5*", {{"txtObsAncho", "3.5"}, {"txtResObservaciones", ""}}, ""},
        {10, "Gracias^Vuelva pronto", {{"txtPie", "Gracias\nVuelva pronto"}}, ""},
        {3, "3.333333", {{"txtLogoIniH", "3.333333"}}, ""},
        {4, "3.30", {{"txtLogoAncho", "3.3"}}, ""},
        {55, "abc", {{"txtLinIniX", "0"}}, ""},
        {95, "3", {{"Combo1", "3"}}, ""},
        {101, "1", {{"optMostrarMObra", "1"}}, ""},
        {44, "1", {{"chAparato", "1"}}, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.linea << " " << c.valor);
        ConfImp::Disposicion d = controlesDisposicion({{c.linea, QString::fromUtf8(c.valor)}});
        const ConfImp::Controles k = ConfImp::Carga_Controles(d, true);
        // Only the controls named in the case are compared; loading returns many more.
        for (auto it = c.controles.begin(); it != c.controles.end(); ++it)
            EXPECT_EQ(k.value(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(d.Valor(c.linea), *c.linea_tras_cargar ? QString::fromUtf8(c.linea_tras_cargar) : QString::fromUtf8(c.valor));
    }
    // A bare width keeps the caption box as it was (not set).
    ConfImp::Disposicion d = controlesDisposicion({{91, "4"}});
    EXPECT_FALSE(ConfImp::Carga_Controles(d, true).contains("txtResPago"));
    // The second argument does not come from the layout lines; passing false loads chPrecios as
    // "1".
    EXPECT_EQ(ConfImp::Carga_Controles(d, false).value("chPrecios"), "1");
}

// The control being edited decides how the line is written, even with equal values: an empty
// caption gives "12@" when txtResTfno is edited but "12" when txtNumeroIniX is. Decimal commas
// differ too: txtLinAncho turns "12,5" into "12.5", txtLogoIniH keeps "1,5", and txtFPagoAncho
// stops reading at the comma, so "3,75cm" becomes 3.
TEST(ConfImpControles, EditoresReescribenSuLinea)
{
    const struct {
        const char* control;
        QMap<QString, QString> valores;
        int linea;
        const char* resultado;
    } casos[] = {
        {"txtTfnoIniX", {{"txtTitIniX", "2"}, {"txtTfnoIniX", "4,5"}}, 12, "2@4,5"},
        {"txtResTfno", {{"txtNumeroIniX", "12"}, {"txtResTfno", ""}}, 16, "12@"},
        {"txtNumeroIniX", {{"txtNumeroIniX", "12"}, {"txtResTfno", ""}}, 16, "12"},
        {"chTfno", {{"txtFechaIniX", "9"}, {"chTfno", "1"}}, 17, "9@"},
        {"chNombre", {{"txtNombreIniY", "2,5"}, {"chNombre", "0"}}, 24, "2.5@"},
        {"chNombre", {{"txtNombreIniY", "2"}, {"chNombre", "1"}}, 24, "2"},
        {"txtResCli", {{"chRecCliente", "1"}, {"txtResCli", "Datos"}}, 31, "1Datos"},
        {"txtFPagoAncho", {{"txtFPagoAncho", "3,75cm"}, {"txtResPago", "Pago"}}, 91, "3*Pago"},
        {"txtFPagoAncho", {{"txtFPagoAncho", "3.75"}, {"txtResPago", "Pago"}}, 91, "3.75*Pago"},
        {"txtLinAncho", {{"txtLinAncho", "12,5"}}, 56, "12.5"},
        {"txtLogoIniH", {{"txtLogoIniH", "1,5"}}, 3, "1,5"},
        {"txtCifIniX", {{"txtCifIniX", "1,5"}}, 29, "1,5"},
        {"chAveria", {{"chAveria", "1"}}, 51, "1"},
        {"txtResMObra", {{"txtResMObra", "Trabajo"}}, 96, "Trabajo"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.control);
        ConfImp::Disposicion d = ConfImp::Con_Textos(controlesDisposicion(), "a\nb\nc\nd", "x\ny");
        ASSERT_TRUE(ConfImp::Escribe_Control(d, c.valores, QString::fromUtf8(c.control)));
        EXPECT_EQ(d.Valor(c.linea), QString::fromUtf8(c.resultado));
        EXPECT_EQ(d.Elemento(51), 55);
    }
    ConfImp::Disposicion d = controlesDisposicion();
    // The company text is not written control by control; Prepara_Grabacion brings it in at the
    // save. An unknown name is refused in the same way.
    EXPECT_FALSE(ConfImp::Escribe_Control(d, {}, "txtEmpresa"));
    EXPECT_FALSE(ConfImp::Escribe_Control(d, {}, "noExiste"));
}

TEST(ConfImpControles, CargarYGrabarNoCambiaNada)
{
    testing_support::TempDataFolder datos;
    ASSERT_TRUE(ConfImp::Asegura_Modelo());
    auto d = ConfImp::Lee_Disposicion("ConfImpAlb.ini");
    ASSERT_TRUE(d);
    // Read before anything is saved, so the comparison below is byte for byte with the untouched
    // file.
    const QByteArray antes = testing_support::readFile(datos.file("ConfImpAlb.ini"));
    ConfImp::Controles c = ConfImp::Carga_Controles(*d, true);
    // Every control written back as the designer would on a change: the same layout.
    for (const ConfImp::Campo& f : ConfImp::Campos())
        if (f.Tipo != ConfImp::Forma::Multilinea)
            ConfImp::Escribe_Control(*d, c, f.Control);
    const ConfImp::Disposicion g = ConfImp::Prepara_Grabacion(*d, c);
    ASSERT_TRUE(ConfImp::Graba_Configuraciones_Impresion("ConfImpAlb.ini", g, c.value("chPrecios") == "1"));
    EXPECT_EQ(testing_support::readFile(datos.file("ConfImpAlb.ini")), antes);
    // The save's own changes: an empty company text, footer lines, an empty phone caption.
    c["txtEmpresa"] = "";
    c["txtPie"] = "uno\ndos\ntres";
    c["txtResTfno"] = "";
    const ConfImp::Disposicion h = ConfImp::Prepara_Grabacion(*d, c);
    // An empty company text is kept as two lines of one space each, not as no lines.
    EXPECT_EQ(h.Empresa(), QStringList({" ", " "}));
    EXPECT_EQ(h.Valor(10), "uno^dos^tres");
    EXPECT_TRUE(h.Valor(16).endsWith(u'@'));
}

// The totals row is aligned to the right. The table starts at 1 and is 12 wide, so it ends at 13;
// the five boxes measure 2 + 1.5 + 1.5 + 1 + 2.5 = 8.5, which puts the first at 13 - 8.5 = 4.5.
// Its height on the page is 8 + 10 = 18.
TEST(ConfImpControles, VistaPreviaEnCentimetros)
{
    ConfImp::Disposicion d = controlesDisposicion({{55, "1"}, {56, "12"}, {57, "8"}, {58, "10"}, {71, "2"}, {73, "0"},
                                                   {74, "1.5"}, {76, "0"}, {77, "1.5"}, {79, "0"}, {80, "1"},
                                                   {82, "0"}, {83, "2.5"}, {85, "0"}, {17, "4.5"}, {24, "2@"}});
    auto vista = ConfImp::Vista_Previa(d);
    // Captures the preview by reference, so after `vista` is assigned again the same lookup
    // searches the new one.
    auto busca = [&vista](const char* n) {
        for (const auto& e : vista)
            if (e.Nombre == QLatin1String(n))
                return e;
        return ConfImp::Elemento_Vista{};
    };
    EXPECT_DOUBLE_EQ(busca("Picture6").X, 1);
    EXPECT_DOUBLE_EQ(busca("Picture6").Ancho, 12);
    EXPECT_DOUBLE_EQ(busca("lblFinal(1)").X, 1 + 3.5);
    EXPECT_DOUBLE_EQ(busca("lblFinal(1)").Y, 18);
    EXPECT_DOUBLE_EQ(busca("lblFinal(5)").X + busca("lblFinal(5)").Ancho, 13);
    EXPECT_FALSE(busca("lblTelefono").Visible);
    // The column widths 2.8 and 7.4 come from the initial layout, since the lines replaced above
    // do not touch them; each column starts where the previous one ends.
    EXPECT_DOUBLE_EQ(busca("lblColumna(2)").X, 1 + 2.8);
    EXPECT_DOUBLE_EQ(busca("lblColumna(3)").X, 1 + 2.8 + 7.4);
    EXPECT_EQ(busca("lblColumna(3)").Texto, "Cantidad");
    EXPECT_FALSE(busca("lblNombre").Visible);
    // Hiding the base: the row still ends at the table's right edge.
    d.Fija(73, "1");
    vista = ConfImp::Vista_Previa(d);
    EXPECT_FALSE(busca("lblFinal(1)").Visible);
    EXPECT_DOUBLE_EQ(busca("lblFinal(5)").X + busca("lblFinal(5)").Ancho, 13);
}

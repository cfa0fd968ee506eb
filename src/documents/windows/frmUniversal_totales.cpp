// The totals of the document editor: the computation wired to the totals boxes, the rates fixed
// by hand, the discounts on every line and the layout of the totals row.
#include "documents/windows/frmUniversal.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "dialogs/Monedas.h"
#include "documents/ConfImp.h"
#include "documents/Panel_Totales.h"
#include "foundation/ConfGral_ajustes.h"
#include "foundation/globales.h"
#include "foundation/numero_tecleado.h"
#include "foundation/valores_sql.h"
#include "masters/Impuestos.h"
#include "masters/Vendedores.h"
#include "platform/windows/Grid.h"
#include "platform/windows/lazy_text_edit.h"
#include "platform/windows/twips.h"

namespace {

QString formatoTotal(double importe)
{
    return Monedas::Formato_Moneda_Final(Basico::Moneda_Activa, importe);
}

void colores(QLineEdit* caja, const QColor& fondo, const QColor& texto)
{
    QPalette p = caja->palette();
    p.setColor(QPalette::Base, fondo);
    p.setColor(QPalette::Text, texto);
    caja->setPalette(p);
}

} // namespace

void frmUniversal::Conecta_Totales()
{
    // Only the user's typing fixes a rate, at the value the box then holds ("5,2" is 5.2). The
    // box keeps what is typed while the totals follow; leaving it shows the rate as a number.
    connect(txtPorcIva, &QLineEdit::textEdited, this, [this](const QString& texto) {
        m_cajaTecleada = txtPorcIva;
        m_ivaFijado = Basico::Numero_Tecleado(texto);
    });
    connect(txtPorcRec, &QLineEdit::textEdited, this, [this](const QString& texto) {
        m_cajaTecleada = txtPorcRec;
        m_reqFijado = Basico::Numero_Tecleado(texto);
    });
    for (QLineEdit* c : {txtPorcIva, txtPorcRec})
        connect(c, &QLineEdit::editingFinished, this, [this, c] {
            if (m_cajaTecleada != c)
                return;
            m_cajaTecleada = nullptr;
            Actualiza_Final();
        });
    for (QLineEdit* c : {txtPorcIva, txtPorcRec, txtPorcRet, txtBase, txtSubTotal, txtDtoAbs})
        connect(c, &QLineEdit::textChanged, this, [this] { Actualiza_Final(); });
    connect(chIvaIncluido, &QCheckBox::toggled, this, [this] { Actualiza_Final(); });
    lstBase->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

void frmUniversal::Actualiza_Final()
{
    if (m_enActualizaFinal)
        return;
    m_enActualizaFinal = true;
    const Universal::Estado_Editor& e = Universal::Estado();
    const bool ticket = e.Nombre_Form == QLatin1String("Ticket");
    const bool descuento = !Picture7->isHidden();
    Universal::Datos_Totales datos = Universal::Datos_Documento(Lineas(), e.Lineas_Obra, Cabecera_Actual());
    datos.Muestra_Base = !txtBase->isHidden();
    datos.Muestra_Iva = !txtPorcIva->isHidden();
    datos.Muestra_Recargo = !txtPorcRec->isHidden();
    m_totales = Universal::Calcula_Totales(datos);
    const Universal::Totales& t = m_totales;

    lblUds->setText((t.Unidades >= 0 ? QStringLiteral(" ") : QString()) + Basico::Numero_SQL(t.Unidades));
    txtBase->setText(formatoTotal(t.Base));
    // A box typed in keeps its text while its typed rate is in force.
    const bool ivaTecleado = m_cajaTecleada == txtPorcIva && m_ivaFijado != -1;
    const bool recTecleado = m_cajaTecleada == txtPorcRec && m_reqFijado != -1;
    if (t.Porc_Iva && !ivaTecleado)
        txtPorcIva->setText(Basico::Numero_SQL(*t.Porc_Iva));
    txtImpIva->setText(formatoTotal(t.Iva));
    if (t.Porc_Rec) {
        if (!recTecleado)
            txtPorcRec->setText(Basico::Numero_SQL(*t.Porc_Rec));
        txtImpRec->setText(formatoTotal(t.Recargo));
    } else {
        if (!recTecleado)
            txtPorcRec->clear();
        txtImpRec->clear();
    }
    txtImpRet->setText(formatoTotal(t.Retencion));
    if (ticket && descuento) {
        txtSubTotal->setText(formatoTotal(t.Total));
        txtTotal->setText(formatoTotal(t.A_Pagar));
    } else {
        txtTotal->setText(formatoTotal(t.Total));
        txtSubTotal->setText(descuento ? formatoTotal(t.A_Pagar) : QString());
    }
    lstBase->clear();
    lstBase->addItems(t.Desglose);
    lstBase->setVisible(t.Muestra_Desglose && t.Desglose.size() > 1);
    Grid->setColWidth(8, cmbTasa->isHidden() ? 0 : platform::geometryTwips(cmbTasa).width());
    m_enActualizaFinal = false;
}

// What the totals take from the header boxes.
Universal::Cabecera_Totales frmUniversal::Cabecera_Actual() const
{
    const Universal::Estado_Editor& e = Universal::Estado();
    Universal::Cabecera_Totales c;
    c.Ticket = e.Nombre_Form == QLatin1String("Ticket");
    c.Iva_Incluido = !c.Ticket && !Universal::EsCompra(e.Nombre_Form) && chIvaIncluido->isChecked();
    c.Recargo_Cliente = m_recargoCliente;
    c.Iva_Fijado = m_ivaFijado;
    c.REq_Fijado = m_reqFijado;
    c.Tasa_Documento = Basico::Numero_Tecleado(txtPorcIva->text());
    c.Tasa_Defecto = Impuestos::Devuelve_Tasa_Defecto();
    // A ticket shows no withholding box; a stored ticket keeps the withholding it was passed with.
    const bool retencion = !txtPorcRet->isHidden() || (c.Ticket && e.ID_Actual != -1);
    c.Retencion = retencion ? Basico::Numero_Tecleado(txtPorcRet->text()) : 0;
    c.Descuento_Abs = Descuento_Abs();
    c.Moneda = Basico::Moneda_Activa;
    return c;
}

double frmUniversal::Descuento_Abs() const
{
    if (Picture7->isHidden())
        return 0;
    const double tecleado = Basico::Numero_Tecleado(txtDtoAbs->text());
    if (!m_dtoAbsCargado.isEmpty() && txtDtoAbs->text() == m_dtoAbsCargado)
        return tecleado;
    return Universal::Descuento_Final(tecleado, Lineas(), Universal::Estado().Lineas_Obra);
}

// Every line with units takes the discount; text lines have no amount to lower.
void frmUniversal::Aplica_Descuento_Lineas(double descuento)
{
    const QString texto = descuento > 0 ? Basico::Numero_SQL(descuento) : QString();
    std::vector<Universal::Linea> lineas = Lineas();
    for (Universal::Linea& l : lineas) {
        if (l[3].trimmed().isEmpty())
            continue;
        l[5] = texto;
        l[6] = Monedas::Formato_Moneda_Articulo(
            Basico::Moneda_Activa,
            Universal::Importe_Linea(Universal::Valor(l[4]), Universal::Valor(l[3]), descuento));
    }
    Escribe_Filas(lineas);
    Actualiza_Final();
}

// The total box at its normal size and colours.
void frmUniversal::Deshace_Agrandamiento_Total()
{
    QFont f = txtTotal->font();
    f.setPointSizeF(12);
    txtTotal->setFont(f);
    Label22->setText(QStringLiteral("T O T A L"));
    platform::setGeometryTwips(Label22, 9000, platform::geometryTwips(Label22).y(), 1515, 540);
    platform::setGeometryTwips(txtTotal, 9000, 525, 1500, 510);
    colores(txtTotal, QColor(Qt::white), QColor(Qt::blue));
    m_totalAgrandado = false;
}

// The whole lower panel, the header boxes whose place depends on the type and the grid between
// them, against the window's size. Run at load, activation, resize, change of series or link.
void frmUniversal::Visualiza_Finales(bool formasPago)
{
    const int columna8 = Grid->colWidth(8);
    Coloca_Panel_Lineas();
    Grid->setColWidth(8, columna8);
    const Universal::Estado_Editor& e = Universal::Estado();
    const bool ticket = e.Nombre_Form == QLatin1String("Ticket");
    const bool compra = Universal::EsCompra(e.Nombre_Form);
    Command9->setEnabled(compra && bool(Universal::Ganchos().Etiquetas_Compras));
    const double alto = height() * 15.0;
    auto g = [](const QWidget* w) { return platform::geometryTwips(w); };
    auto arriba = [](QWidget* w, double y) { platform::moveTwips(w, platform::geometryTwips(w).x(), y); };
    auto baja = [&](QWidget* w, double dy) { arriba(w, g(w).y() + dy); };

    // Buttons and remarks: the normal places first, so that a ticket's raise is the same every time.
    QWidget* const botones[] = {Command7, cmdOk, Command26, Command9, butEliminar, Command2, butRestaurar};
    const QRect p2 = g(Picture2);
    platform::setGeometryTwips(Picture2, p2.x(), p2.y(), p2.width(), 3175);
    for (QWidget* b : botones)
        arriba(b, 2605);
    arriba(cmdEspera, 2605);
    arriba(Label5, 1300);
    const QRect obs = g(txtObservaciones);
    platform::setGeometryTwips(txtObservaciones, obs.x(), 1300, obs.width(), 750);
    arriba(Label6, 2140);
    arriba(txtFPago, 2140);
    arriba(chCobro, 2170);
    if (ticket) {
        const double fila = g(txtObservaciones).y();
        for (QWidget* b : botones)
            arriba(b, fila);
        arriba(lblPaso, fila);
        arriba(cmdEspera, fila);
        cmdEspera->show();
        Command2->hide();
        const QRect p = g(Picture2);
        platform::setGeometryTwips(Picture2, p.x(), p.y(), p.width(), 3175 - (2605 - fila));
    } else {
        cmdEspera->hide();
        txtObservaciones->show();
        Label5->show();
    }

    // The discount panel, when there are kinds of discount and the document is not a purchase.
    Picture7->setVisible(!compra && cmbTDescuento->count() > 0);
    const bool descuento = !Picture7->isHidden();
    if (descuento && !ticket) {
        const double dy = g(Picture7).height();
        const QRect p = g(Picture2);
        platform::setGeometryTwips(Picture2, p.x(), p.y(), p.width(), p.height() + dy);
        for (QWidget* w : {static_cast<QWidget*>(Command7), static_cast<QWidget*>(cmdOk),
                           static_cast<QWidget*>(Command26), static_cast<QWidget*>(Command9),
                           static_cast<QWidget*>(lblPaso), static_cast<QWidget*>(Command2),
                           static_cast<QWidget*>(cmdEspera), static_cast<QWidget*>(butRestaurar),
                           static_cast<QWidget*>(butEliminar), static_cast<QWidget*>(Label6),
                           static_cast<QWidget*>(txtFPago), static_cast<QWidget*>(chCobro),
                           static_cast<QWidget*>(txtObservaciones), static_cast<QWidget*>(Label5)})
            baja(w, dy);
        arriba(Label26, 60);
        arriba(cmbTDescuento, 0);
        arriba(txtDtoAbs, 0);
        arriba(Label25, 400);
        arriba(txtSubTotal, 380);
        Label25->setText(QStringLiteral("TOTAL A PAGAR:"));
    } else {
        // A ticket's discount panel reads subtotal first, as designed.
        arriba(Label25, 60);
        arriba(txtSubTotal, 30);
        arriba(Label26, 480);
        arriba(cmbTDescuento, 450);
        arriba(txtDtoAbs, 450);
        Label25->setText(QStringLiteral("&Subtotal:"));
    }

    // Grid and panels: the totals panel on the bottom edge, right edges with the grid's.
    const double anchoInterior = width() * 15.0;
    const QRect gr = g(Grid);
    platform::setGeometryTwips(Grid, 60, txtSerie->isHidden() ? 1720 : 2080, anchoInterior - 3 * 60, gr.height());
    const QRect rejilla = g(Grid);
    const QRect p = g(Picture2);
    const double izquierda2 = rejilla.x() + rejilla.width() - p.width();
    platform::moveTwips(Picture2, izquierda2, alto - p.height());
    if (descuento) {
        const QRect p7 = g(Picture7);
        const double arriba7 = ticket ? alto - p.height() - p7.height() : alto - p.height() + 525 + 510 + 20;
        platform::moveTwips(Picture7, izquierda2 + p.width() - p7.width(), arriba7);
    }

    Dispone_Totales();
    if (descuento && !ticket) {
        // The discount band lies under the totals row as it now stands.
        const QRect t = g(txtTotal);
        const QRect p7 = g(Picture7);
        platform::moveTwips(Picture7, p7.x(), g(Picture2).y() + t.y() + t.height() + 20);
    }
    Picture7->raise();
    Ajusta_Alto_Grid();
    if (formasPago)
        Rellena_Formas_Pago();
    Dispone_Cabecera();

    // Step label and link buttons: at the hidden "Pasar a ..." of a ticket, else over the remarks.
    if (ticket)
        platform::moveTwips(lblPaso, g(Command2).x(), g(Command2).y());
    else
        platform::moveTwips(lblPaso, g(butEliminar).x(), g(txtObservaciones).y());
    const QRect paso = g(lblPaso);
    platform::setGeometryTwips(cmdDestino, paso.x(), paso.y(), paso.width(), paso.height());
    platform::setGeometryTwips(cmdOrigen, paso.x(), paso.y() + paso.height(), paso.width(), paso.height());
    if (ticket)
        cmdEspera->raise();
    cmdDestino->raise();
    cmdOrigen->raise();
}

// The grid starts under the entry row, or under the serial row while it is open, and ends where
// the panels below it begin.
void frmUniversal::Ajusta_Alto_Grid()
{
    QRect rejilla = platform::geometryTwips(Grid);
    rejilla.moveTop(txtSerie->isHidden() ? 1720 : 2080);
    double fin = platform::geometryTwips(Picture2).y();
    if (!Picture7->isHidden() && Universal::Estado().Nombre_Form == QLatin1String("Ticket"))
        fin -= platform::geometryTwips(Picture7).height();
    platform::setGeometryTwips(Grid, rejilla.x(), rejilla.y(), rejilla.width(), std::max(300.0, fin - rejilla.y()));
}

// The header controls whose place follows the type, the settings, the seller's rights and the
// window's width.
void frmUniversal::Dispone_Cabecera()
{
    const Universal::Estado_Editor& e = Universal::Estado();
    const bool ticket = e.Nombre_Form == QLatin1String("Ticket");
    const bool compra = Universal::EsCompra(e.Nombre_Form);
    const bool traspaso = Universal::EsTraspaso(e.Nombre_Form);
    const double ancho = width() * 15.0;
    const double alto = height() * 15.0;
    auto g = [](const QWidget* w) { return platform::geometryTwips(w); };
    auto izquierda = [](QWidget* w, double x) { platform::moveTwips(w, x, platform::geometryTwips(w).y()); };

    // Touch-mode button and the seller box beside the calendar button.
    const QRect cal = g(Picture6);
    if (ticket) {
        izquierda(Command14, cal.x() + 1.5 * cal.width());
        Command14->show();
        izquierda(lblDependiente, g(Command14).x() + g(Command14).width() + 100);
    } else {
        Command14->hide();
        izquierda(lblDependiente, cal.x() + 2 * cal.width());
    }
    izquierda(Label27, g(lblDependiente).x());

    // Party code box.
    const QRect busca = g(Command4);
    if (ConfGral::Usa_Codigo_Cliente()) {
        txtCodCli->show();
        const QRect cod = g(txtCodCli);
        const double x = cod.x() + cod.width();
        platform::setGeometryTwips(cmbClientes, x, g(cmbClientes).y(), busca.x() - x, g(cmbClientes).height());
    } else {
        txtCodCli->hide();
    }

    // Prices with VAT included: sales and transfers, never a ticket.
    if (!compra && !ticket) {
        izquierda(chIvaIncluido, busca.x() + busca.width() + 100);
        chIvaIncluido->show();
    } else {
        chIvaIncluido->hide();
    }

    // Seller box width: the room left of the right edge, at most 4000.
    const QRect dep = g(lblDependiente);
    const double resto = ancho - dep.x() - 300;
    if (resto < 4000) {
        platform::setGeometryTwips(lblDependiente, dep.x(), dep.y(), resto, dep.height());
        izquierda(Label27, dep.x());
    } else {
        platform::setGeometryTwips(lblDependiente, ancho - 4300, dep.y(), 4000, dep.height());
        if (compra) {
            const QRect prov = g(txtCProv);
            platform::setGeometryTwips(lblDependiente, prov.x(), dep.y(), 4000, dep.height());
            platform::setGeometryTwips(txtCProv, prov.x(), prov.y(), 4000, prov.height());
            izquierda(Label27, g(lblCProv).x());
        } else {
            izquierda(Label27, ancho - 4300);
        }
    }
    // The logged-in seller for a document that names none; a saved document keeps its own.
    if (lblDependiente->currentIndex() < 0)
        lblDependiente->setCurrentIndex(lblDependiente->findText(Basico::Vendedor_Actual.trimmed()));

    // Margins and total discount, stacked in the bottom left corner.
    if (traspaso) {
        Command13->hide();
        Command15->hide();
    } else if (compra) {
        Command13->hide();
    } else {
        Command13->setVisible(Vendedores::Tiene_Permiso(Basico::Perfil_Actual, 7));
    }
    const QRect d15 = g(Command15);
    const double arriba15 = alto - d15.height() - 100;
    platform::setGeometryTwips(Command15, 150, arriba15, d15.width(), d15.height());
    platform::setGeometryTwips(Command13, 150, arriba15 - g(Command13).height(), g(Command13).width(),
                               g(Command13).height());
    Command13->raise();
    Command15->raise();
}

// The totals row for the type: a ticket's total enlarged once and its payment method in the
// row; the other types' columns by the print layout's marks, right-aligned.
void frmUniversal::Dispone_Totales()
{
    const Universal::Estado_Editor& e = Universal::Estado();
    const bool ticket = e.Nombre_Form == QLatin1String("Ticket");
    Label23->setText(QStringLiteral("Total \r\nunidades"));
    platform::setGeometryTwips(Label23, 60, 60, 1000, 450);
    platform::setGeometryTwips(lblUds, 60, 560, 1000, 255);

    QWidget* columnas[5][5] = {{Label19, nullptr, nullptr, nullptr, txtBase},
                               {Label18, Label21, Label20, txtPorcIva, txtImpIva},
                               {Label15, Label17, Label16, txtPorcRec, txtImpRec},
                               {Label10, Label14, Label13, txtPorcRet, txtImpRet},
                               {Label22, nullptr, nullptr, nullptr, txtTotal}};
    if (ticket) {
        for (int i = 0; i < 4; ++i)
            for (QWidget* w : columnas[i])
                if (w)
                    w->hide();
        Label5->hide();
        txtObservaciones->hide();
        if (!m_totalAgrandado) {
            Deshace_Agrandamiento_Total();
            const QRect l = platform::geometryTwips(Label22);
            const QRect t = platform::geometryTwips(txtTotal);
            const int h = l.height();
            platform::setGeometryTwips(txtTotal, t.x() - 2000, t.y() - h / 2, t.width() + 2000, t.height() + h / 2);
            colores(txtTotal, QColor(Qt::blue), QColor(Qt::white));
            platform::setGeometryTwips(Label22, l.x() - 2000, l.y(), l.width() + 2000, h / 2);
            Label22->setText(QStringLiteral("T O T A L"));
            QFont f = txtTotal->font();
            f.setPointSizeF(f.pointSizeF() * 2.5);
            txtTotal->setFont(f);
            m_totalAgrandado = true;
        }
        const QRect t = platform::geometryTwips(txtTotal);
        const QRect u = platform::geometryTwips(lblUds);
        const double ancho = std::max(600, t.x() - (u.x() + u.width()) - platform::geometryTwips(Label6).width() - 500);
        platform::setGeometryTwips(txtFPago, t.x() - ancho - 150, t.y(), ancho, 360);
        platform::moveTwips(Label6, t.x() - ancho - 150, t.y() - platform::geometryTwips(Label6).height());
        Label6->show();
        txtFPago->show();
        Label24->show();
        return;
    }

    Deshace_Agrandamiento_Total();

    const auto visibles = Universal::Columnas_Visibles([](int k) { return ConfImp::Linea_Conf_Impresion(k); });
    const std::array<double, 5> avances = {1500, 2100, 1935, 2095, 1515};
    const double anchoPanel = platform::geometryTwips(Picture2).width();
    const auto izq =
        Universal::Izquierdas_Columnas(visibles, avances, anchoPanel, platform::geometryTwips(Picture3).width());
    for (int i = 0; i < 5; ++i) {
        const int x = int(izq[size_t(i)]);
        QWidget* const* w = columnas[i];
        platform::setGeometryTwips(w[0], x, 60, int(avances[size_t(i)]), 255);
        if (w[1]) {
            platform::setGeometryTwips(w[1], x, 300, 600, 210);
            platform::setGeometryTwips(w[2], x + 600, 300, int(avances[size_t(i)]) - 700, 210);
            platform::setGeometryTwips(w[3], x, 525, 600, 360);
            platform::setGeometryTwips(w[4], x + 600, 525, int(avances[size_t(i)]) - 700, 360);
        } else if (i == Universal::Col_Total) {
            platform::setGeometryTwips(w[4], x, 525, 1500, 510);
        } else {
            platform::setGeometryTwips(w[4], x, 525, int(avances[size_t(i)]) - 100, 360);
        }
        for (QWidget* c : columnas[i])
            if (c)
                c->setVisible(visibles[size_t(i)]);
    }
    Label21->setText(QStringLiteral("%"));
    // The breakdown list covers the amount boxes it stands for.
    const QRect base = platform::geometryTwips(txtBase);
    double ancho = txtBase->isHidden() ? 0 : base.width();
    if (!txtPorcIva->isHidden())
        ancho += platform::geometryTwips(txtPorcIva).width() + platform::geometryTwips(txtImpIva).width();
    if (!txtPorcRec->isHidden())
        ancho += platform::geometryTwips(txtPorcRec).width() + platform::geometryTwips(txtImpRec).width();
    platform::setGeometryTwips(lstBase, base.x(), base.y(), ancho > 0 ? ancho : base.width(),
                               platform::geometryTwips(txtTotal).height());
    lstBase->raise();
}

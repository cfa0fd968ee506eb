// The totals of the document editor: the computation wired to the totals boxes, the rates fixed
// by hand, the discounts on every line and the layout of the totals row.
#include "documents/windows/frmUniversal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

#include "dialogs/Monedas.h"
#include "documents/ConfImp.h"
#include "documents/Panel_Totales.h"
#include "foundation/globales.h"
#include "foundation/valores_sql.h"
#include "masters/Impuestos.h"
#include "platform/windows/Grid.h"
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
    // Only the user's typing fixes a rate, at the value the box then holds.
    connect(txtPorcIva, &QLineEdit::textEdited, this,
            [this](const QString& texto) { m_ivaFijado = float(Universal::Valor(texto)); });
    connect(txtPorcRec, &QLineEdit::textEdited, this,
            [this](const QString& texto) { m_reqFijado = float(Universal::Valor(texto)); });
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
    Universal::Cabecera_Totales c;
    c.Ticket = ticket;
    c.Iva_Incluido = !ticket && !Universal::EsCompra(e.Nombre_Form) && chIvaIncluido->isChecked();
    c.Recargo_Cliente = m_recargoCliente;
    c.Iva_Fijado = m_ivaFijado;
    c.REq_Fijado = m_reqFijado;
    c.Tasa_Documento = Universal::Valor(txtPorcIva->text());
    c.Tasa_Defecto = Impuestos::Devuelve_Tasa_Defecto();
    c.Retencion = txtPorcRet->isHidden() ? 0 : Universal::Valor(txtPorcRet->text());
    c.Descuento_Abs = descuento ? Universal::Valor(txtDtoAbs->text()) : 0;
    c.Moneda = Basico::Moneda_Activa;
    Universal::Datos_Totales datos = Universal::Datos_Documento(Lineas(), e.Lineas_Obra, c);
    datos.Muestra_Base = !txtBase->isHidden();
    datos.Muestra_Iva = !txtPorcIva->isHidden();
    datos.Muestra_Recargo = !txtPorcRec->isHidden();
    m_totales = Universal::Calcula_Totales(datos);
    const Universal::Totales& t = m_totales;

    lblUds->setText((t.Unidades >= 0 ? QStringLiteral(" ") : QString()) + Basico::Numero_SQL(t.Unidades));
    txtBase->setText(formatoTotal(t.Base));
    if (t.Porc_Iva)
        txtPorcIva->setText(Basico::Numero_SQL(*t.Porc_Iva));
    txtImpIva->setText(formatoTotal(t.Iva));
    if (t.Porc_Rec) {
        txtPorcRec->setText(Basico::Numero_SQL(*t.Porc_Rec));
        txtImpRec->setText(formatoTotal(t.Recargo));
    } else {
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

// Every line with units takes the discount; text lines have no amount to lower.
void frmUniversal::Aplica_Descuento_Lineas(float descuento)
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
    Label22->setText(QString(25, u' ') + QStringLiteral("&T O T A L"));
    platform::setGeometryTwips(Label22, 9000, platform::geometryTwips(Label22).y(), 1515, 540);
    platform::setGeometryTwips(txtTotal, 9000, 525, 1500, 510);
    colores(txtTotal, QColor(Qt::white), QColor(Qt::blue));
    m_totalAgrandado = false;
}

// The totals row for the type: a ticket's total enlarged once and its payment method in the
// row; the other types' columns by the print layout's marks, right-aligned.
void frmUniversal::Dispone_Totales()
{
    const Universal::Estado_Editor& e = Universal::Estado();
    const bool ticket = e.Nombre_Form == QLatin1String("Ticket");
    const bool compra = Universal::EsCompra(e.Nombre_Form);
    Picture7->setVisible(!compra && cmbTDescuento->count() > 0);
    chIvaIncluido->setVisible(!compra && !ticket);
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

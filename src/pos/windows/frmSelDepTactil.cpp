/*
 * Lets the user pick a name from a touch list that scrolls one name at a time. Entrar loads the
 * names, shows the window modally and returns the text of the label tapped. A fixed set of labels
 * acts as a view on Nombres_Lista, starting at Primer_Nombre_Visible, which counts from 1; the
 * arrows move that start and Muestra_Nombres redraws labels and arrows from it.
 */
#include "pos/windows/frmSelDepTactil.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "foundation/windows/formularios.h"
#include "platform/windows/twips.h"
#include "pos/Tactil.h"
#include "pos/windows/frmTactil_etiqueta.h"

// Only builds the controls. The labels stay without text until Nombres_Lista is filled and
// Muestra_Nombres is called.
frmSelDepTactil::frmSelDepTactil(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelDepTactil"));
    setWindowTitle(QStringLiteral("Cambio de dependiente"));
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog { background-color: rgb(192, 192, 255); }"));
    setFont(QFont(QStringLiteral("Tahoma")));
    platform::resizeTwips(this, 5070, 3540);

    auto* label1 = new QLabel(QStringLiteral("Seleccione el dependiente:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    QFont negrita(QStringLiteral("Tahoma"), 9);
    negrita.setBold(true);
    label1->setFont(negrita);
    platform::setGeometryTwips(label1, 0, 0, 3255, 495);

    auto* picture1 = new QWidget(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setStyleSheet(QStringLiteral("#Picture1 { background-color: white; }"));
    picture1->setAutoFillBackground(true);
    platform::setGeometryTwips(picture1, 0, 480, 4695, 2970);

    // As many name labels as fill the list area from its top.
    QFont grande(QStringLiteral("Tahoma"), 14);
    grande.setBold(true);
    const int alto = 495;
    // An area of 2970 twips with labels of 495 gives six labels, the last one at 2475. Their
    // object names count from 1.
    for (int y = 0; y < 2970; y += alto) {
        auto* e = new EtiquetaTactil(picture1);
        e->setObjectName(QStringLiteral("lblDependiente(%1)").arg(m_etiquetas.size() + 1));
        e->setFont(grande);
        e->setStyleSheet(QStringLiteral("color: blue; background-color: white;"));
        platform::setGeometryTwips(e, 0, y, 4695, alto);
        e->alPulsar = [this, e] {
            // The text is read when the label is tapped, so the choice follows whatever name
            // scrolling has put there.
            m_elegido = e->text();
            accept();
        };
        m_etiquetas.push_back(e);
    }
    const QStyle::StandardPixmap iconos[2] = {QStyle::SP_ArrowUp, QStyle::SP_ArrowDown};
    for (int i = 0; i < 2; ++i) {
        m_flechas[i] = Basico::botonImagen(this, QStringLiteral("cmdFlecha(%1)").arg(i), QString(), iconos[i]);
        platform::setGeometryTwips(m_flechas[i], 4680, i == 0 ? 480 : 3050, 375, 375);
        connect(m_flechas[i], &QPushButton::clicked, this, [this, i] {
            // The step may leave the valid range here; Muestra_Nombres brings it back before using
            // it.
            Primer_Nombre_Visible += i == 0 ? -1 : 1;
            Muestra_Nombres();
        });
    }
}

// With eight names and a start of 2, the labels show names 2 to 7 and both arrows appear. At 3
// they show 3 to 8 and the down arrow goes.
void frmSelDepTactil::Muestra_Nombres()
{
    // The inner max keeps the upper limit at 1 for an empty list, since std::clamp is undefined
    // when the upper limit is below the lower one.
    Primer_Nombre_Visible = std::clamp(Primer_Nombre_Visible, 1, std::max(1, int(Nombres_Lista.size())));
    m_flechas[0]->setVisible(Primer_Nombre_Visible > 1);
    int k = 0;
    for (; k < int(m_etiquetas.size()) && Primer_Nombre_Visible + k <= Nombres_Lista.size(); ++k) {
        m_etiquetas[k]->setText(Nombres_Lista[Primer_Nombre_Visible + k - 1]);
        m_etiquetas[k]->setVisible(true);
    }
    m_flechas[1]->setVisible(Primer_Nombre_Visible + k - 1 < Nombres_Lista.size());
    // k carries on from the first loop, so labels left without a name are hidden and cannot be
    // tapped with an old text.
    for (; k < int(m_etiquetas.size()); ++k)
        m_etiquetas[k]->setVisible(false);
}

std::optional<QString> frmSelDepTactil::Entrar(const QString& NTabla_Entrada, const QString& Serie)
{
    frmSelDepTactil ventana(Basico::ventanaDialogos());
    ventana.Nombres_Lista = Tactil::Lista_Nombres(NTabla_Entrada, Serie);
    ventana.Primer_Nombre_Visible = 1;
    ventana.Muestra_Nombres();
    Basico::Centra_Formulario(&ventana);
    ventana.exec();
    return ventana.m_elegido;
}

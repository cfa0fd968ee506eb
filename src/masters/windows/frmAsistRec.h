#pragma once
#include <QDialog>

#include "masters/AsistRec.h"

class QCheckBox;

// "Asistente para la impresión del recargo de equivalencia": offers to show the surcharge on
// the printouts of the sales or purchase documents whose layout hides it. Logic: AsistRec::
// (masters/AsistRec.h).
class frmAsistRec : public QDialog {
    Q_OBJECT
public:
    // True: sales documents (invoices, delivery notes, quotes); false: purchase documents.
    // Modal; returns at once, showing nothing, when the user asked not to be asked again or
    // when no layout of that side hides the surcharge.
    static void Entrar(bool boVentasEntrada, QWidget* parent = nullptr);

    frmAsistRec(bool boVentas, const QList<AsistRec::Documento>& documentos, QWidget* parent = nullptr);
    ~frmAsistRec() override;

private:
    void Responde(bool si);

    bool m_ventas;
    QCheckBox* chNoPreguntar = nullptr;
};

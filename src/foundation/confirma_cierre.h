#pragma once
#include <QString>

namespace Basico {

// What the close confirmation reads of the desk document editor. The editor implements it.
class Editor_Cierre {
public:
    virtual ~Editor_Cierre() = default;
    // The serial invoice printing window is open: the editor never closes meanwhile.
    virtual bool Impresion_En_Serie_Abierta() const = 0;
    // The editor's boPreguntaCierre.
    virtual bool Pregunta_Cierre() const = 0;
    // Rows of the line grid, the title row included.
    virtual int Filas_Grid() const = 0;
    // The editor's caption: the question's title.
    virtual QString Titulo() const = 0;
    // Gives the editor the focus before asking.
    virtual void Enfoca() {}
};

// The decision of the editor's query-unload: true when it may close.
bool Confirma_Cierre(Editor_Cierre& editor);

} // namespace Basico

#pragma once
#include <QString>

class MDIPrinc;

// The main window's background picture.
class frmLogo {
public:
    // Stretches the picture `Ruta` (a name of the data folder or a full path) over the main
    // window's inner area at its present size, proportions not kept, and makes it the
    // background. A picture that cannot be read gives a plain background of the button-face
    // colour. A later resize does not repaint it.
    static void Muestra(MDIPrinc& principal, const QString& Ruta);
};

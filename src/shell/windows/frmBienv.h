#pragma once

// The start-up object: runs the start-up program, brings back "Ventas.mdb" when it is missing
// and hands over to the login. It shows no window of its own.
class frmBienv final {
public:
    frmBienv() = delete;
    // Lanza_Arranque, then Abre_Acceso.
    static void Arranca();
    // Restores "Ventas.mdb" from "dll.spa" when it is missing, makes the first start's files,
    // then enters the login.
    static void Abre_Acceso();
};

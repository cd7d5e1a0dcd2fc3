#pragma once
#include <QtCore/QString>

// Settles each entry of a settlement request (root "FinLanBaixaTBCParamsProc") with its
// date, cash account, amount and history, all or none; "1" on success, else the refusal.
QString BaixaLancamentosWs(const QString& Requisicao);
// The hosted settlement form "Trivax.Ws.frmFin": the request's outcome goes to
// "retfinlanbaixa.xml".
void RegistraBaixaWs();

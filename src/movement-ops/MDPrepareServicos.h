#pragma once
#include <QtCore/QString>
#include <functional>

class TDataSet;
class TTMV;

// What the processing of a movement created by program asks of other modules, each in
// the caller's transaction.

// Budget of the movement: booked, or taken back with Estorna.
void ControleOrcamentoPreparado(TTMV* Tipo, int IdMov, bool Estorna);

// The electronic service-invoice data of the movement (TMOV, TNFE), filled by the data
// exchange when it installs its routine; none installed: nothing is filled.
using TPreencheDadosNFSe = std::function<void(TTMV* Tipo, TDataSet* Movimento, TDataSet* NFe)>;
void InstalaPreencheDadosNFSe(TPreencheDadosNFSe Rotina);
void PreencheDadosNFSePreparado(TTMV* Tipo, int IdMov);

// The workflow approval of a new movement, unless it has an open record; raises while the
// workflow servers are not installed.
void AprovacaoWorkFlowPreparado(TTMV* Tipo, int IdMov);

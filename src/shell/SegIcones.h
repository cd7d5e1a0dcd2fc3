#pragma once
#include <QtGui/QIcon>

// The small pictures of the security trees, drawn once and shared.
enum TSegIcone {
  siUsuarioSessao,  // the logged-in user
  siUsuario,
  siPerfil,
  siColigada,
  siUsuarioSupervisor,
  siTabela,
  siCampoTudo,  // may see and change
  siCampoConsulta,  // may see only
  siCampoNada,  // may neither see nor change
  siCampoSoAltera,  // may change without seeing
  siMenuPermitido,
  siMenuRecusado,
  siAcaoRecusada  // a refused right whose code is 800000000 or above
};

QIcon SegIcone(TSegIcone Tipo);
// A system's picture by its letter; null for a letter without one.
QIcon SegIconeSistema(const QString& Letra);

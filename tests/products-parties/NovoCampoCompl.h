#pragma once
#include "PLmCampoCompl.h"
#include "QXSMidas.h"
#include "UiScript.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QStringList>

// A complementary field created as the registry creates it: the column, its caption, its
// default value when one is given and its definition for the session's company. The success
// message is answered.
inline void NovoCampoCompl(const QString& Aplicacao, const QString& Tabela, const QStringList& Chaves,
                           const QString& Coluna, const QString& Descricao, int Tipo, int Tamanho = 20,
                           const QString& Default = QString())
{
  qxui::App();
  TdmCampoCompl campos;
  campos.Aplicacao = Aplicacao;
  campos.Tabela = Tabela;
  campos.DefineChaves(Chaves);
  qxui::Script s;
  s.Answer(mrOk, QStringLiteral("O campo complementar foi incluído com sucesso!"));
  TDataSet* c = campos.CamposCompl;
  c->Append();
  c->FieldByName(QStringLiteral("NOMECOLUNA"))->SetAsString(Coluna);
  c->FieldByName(QStringLiteral("DESCRICAO"))->SetAsString(Descricao);
  c->FieldByName(QStringLiteral("TIPO"))->SetAsInteger(Tipo);
  c->FieldByName(QStringLiteral("TAMANHO"))->SetAsInteger(Tamanho);
  if (!Default.isEmpty())
    c->FieldByName(QStringLiteral("VALORDEFAULT"))->SetAsString(Default);
  c->Post();
}

#pragma once
#include "MDDadosApp.h"
#include "core/Exception.h"
#include <QtCore/QString>

class TDatabase;

// The operation words of the movement rights and of the movement operation checks.
namespace OpMov {
inline const QString Ativar = QStringLiteral("ativar");
inline const QString Inativar = QStringLiteral("inativar");
inline const QString Alterar = QStringLiteral("alterar");
inline const QString AlterarContabilidade = QStringLiteral("alterar contabilidade");
inline const QString AlterarPecuno = QStringLiteral("alterar pecuno");
inline const QString Cancelar = QStringLiteral("cancelar");
inline const QString LancarComoPerda = QStringLiteral("lançar como perda");
inline const QString Copiar = QStringLiteral("copiar");
inline const QString Consultar = QStringLiteral("consultar");
inline const QString CorrigirTributos = QStringLiteral("corrigir tributos do tipo de movimento");
inline const QString DesfazerCancelamento = QStringLiteral("desfazer cancelamento");
inline const QString EnviarEmail = QStringLiteral("Enviar E-mail");
inline const QString EstornarContabilidade = QStringLiteral("estornar contabilidade");
inline const QString Excluir = QStringLiteral("excluir");
inline const QString ExcluirContabilidade = QStringLiteral("excluir contabilidade");
inline const QString ExcluirFaturados = QStringLiteral("excluir movimentos faturados");
inline const QString Faturar = QStringLiteral("faturar");
inline const QString GerarContabilidade = QStringLiteral("gerar contabilidade");
inline const QString GerarPecuno = QStringLiteral("gerar pecuno");
inline const QString GerarDeItensNaoCotados = QStringLiteral("gerar movimento a partir de itens não cotados");
inline const QString Imprimir = QStringLiteral("imprimir");
inline const QString Incluir = QStringLiteral("incluir");
inline const QString IncluirPorFaturamento = QStringLiteral("incluir por faturamento");
inline const QString Reabrir = QStringLiteral("reabrir");
}  // namespace OpMov

// An operation word that no check knows: a fault of the calling code.
class EOperacaoMovimentoDesconhecida : public Exception {
public:
  explicit EOperacaoMovimentoDesconhecida(const QString& Operacao);
};

// The rights of the context's user in the context's company on one movement type (TUSRTMV).
// A right holds only when its column is 1; a missing row grants nothing.
class TPermissTMvUsr : public TMdDBTempServices {
public:
  TPermissTMvUsr(const QString& Contexto, TDatabase* Connection);

  void Limpa();
  // Reads the row again; database errors pass unchanged.
  void Carrega(const QString& CodTmv);

  bool INCLUIR() const { return FIncluir; }
  bool ALTERAR() const { return FAlterar; }
  bool EXCLUIR() const { return FExcluir; }
  bool CANCELAR() const { return FCancelar; }
  bool LANCAR() const { return FLancar; }
  bool FATURAR() const { return FFaturar; }
  bool ATIVAR() const { return FAtivar; }
  bool IMPRIMIR() const { return FImprimir; }
  bool ALTERARDEPOISIMP() const { return FAlterarDepoisImp; }
  bool REABRIR() const { return FReabrir; }
  bool CONSULTAR() const { return FConsultar; }
  bool COPIAR() const { return FCopiar; }
  bool CONTABILIZAR() const { return FContabilizar; }
  bool REIMPRIMIR() const { return FReimprimir; }
  bool ESTORNARCONTAB() const { return FEstornarContab; }
  bool INCLUIRPORFAT() const { return FIncluirPorFat; }
  bool ALTERARDEPOISEMAIL() const { return FAlterarDepoisEmail; }
  bool EMAIL() const { return FEmail; }

  // The answer for a word from the loaded rights. Words of the movement checks that no
  // right governs answer True; a word no check knows raises EOperacaoMovimentoDesconhecida.
  bool Permite(const QString& Operacao, int Impresso, int EmailEnviado) const;

  // Whether the session user may perform the operation on movements of the type, from a
  // fresh read. Impresso and EmailEnviado are the movement's MOVIMPRESSO and STSEMAIL.
  static bool TemPermissao(const QString& Operacao, const QString& CodTmv, int Impresso, int EmailEnviado);

private:
  bool FIncluir = false, FAlterar = false, FExcluir = false, FCancelar = false, FLancar = false, FFaturar = false,
       FAtivar = false, FImprimir = false, FAlterarDepoisImp = false, FReabrir = false, FConsultar = false,
       FCopiar = false, FContabilizar = false, FReimprimir = false, FEstornarContab = false, FIncluirPorFat = false,
       FAlterarDepoisEmail = false, FEmail = false;
};

// Whether the word is one the movement operation checks understand.
bool OperacaoMovimentoConhecida(const QString& Operacao);

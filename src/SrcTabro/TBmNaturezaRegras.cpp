// The rules of a nature record: field checks, the checks before a post, the guards of a
// deactivation and the check of natures with the same rules.
#include "MDParametros.h"
#include "PLPluginMan.h"
#include "QXSApplication.h"
#include "QXSBDE.h"
#include "QXSGeneralForms.h"
#include "QXSMask.h"
#include "TBPesquisaNatureza.h"
#include "TBTipoFiscal.h"
#include "TBUtil.h"
#include "TBmNatureza.h"
#include "core/Exception.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include <cmath>
#include <set>

namespace {

TField* RegraCampo(TDataSet* D, const char* Nome) { return D->FieldByName(QString::fromLatin1(Nome)); }

QString RegraTexto(TDataSet* D, const char* Nome) { return RegraCampo(D, Nome)->AsString(); }

// Flags are matched on the first character of the column's text, so a padded value such as "R "
// still equals u'R'.
QChar RegraFlag(TDataSet* D, const char* Nome) { return PrimeiroCaractere(RegraTexto(D, Nome)); }

// Null and blank text are both empty, but a numeric 0 is not, since its text is "0". Callers that
// must refuse 0 test AsInteger themselves.
bool RegraVazio(TField* F) { return F->IsNull() || F->AsString().trimmed().isEmpty(); }

// An integer rule column counts as set above 0; a text one when not blank.
bool RegraPreenchido(TField* F)
{
  if (F->IsNull())
    return false;
  if (F->DataType == ftString || F->DataType == ftWideString || F->DataType == ftMemo)
    return !F->AsString().trimmed().isEmpty();
  // Ids and other numbers need a value above 0: an IDREGIAO of 0 counts as not set, the same as
  // null.
  return F->AsFloat() > 0;
}

// Rounded to a whole number, halves to the even one.
double RegraArredonda(double Valor) { return std::nearbyint(Valor); }

// Focus moves before the throw, so the user lands on the field the message is about. It does not
// return, so the handlers need no return after it.
[[noreturn]] void RegraErroFoco(TField* F, const QString& Mensagem)
{
  F->FocusControl();
  throw Exception(Mensagem);
}

// Lets a look-up answer "not found" in a database that does not have the table, instead of failing
// on its SQL.
bool RegraTabelaExiste(const char* Tabela)
{
  TDatabase* db = nullptr;
  ResolveDatabase(db);
  return ExisteTabela(db, QString::fromLatin1(Tabela));
}

}  // namespace

// Attaches the field rules. The fields must already exist in D, as they are fetched by name here.
// The handlers read the rest of the record through F->DataSet(), so they judge a field against the
// current values of its neighbours. AntesGravarNatureza repeats several of these checks, because a
// field nobody assigned runs no handler.
void TdmNatureza::LigaValidacoes(TDataSet* D)
{
  for (const char* c : {"TIPOMOVIMENTO", "ORIGEMDESTINO", "TIPONATICMS", "TIPOIPI"})
    RegraCampo(D, c)->OnValidate = [](TField* F) { ValidaCampoObrigatorio(F); };
  RegraCampo(D, "CODNAT")->OnValidate = [this](TField* F) { ValidaCodigo(F); };
  RegraCampo(D, "FISCAL")->OnValidate = [](TField* F) {
    TDataSet* d = F->DataSet();
    // FISCAL may be 0 for one pair only, TIPONATICMS Z with TIPOIPI S. Z with any other TIPOIPI,
    // or S with any other TIPONATICMS, needs FISCAL set.
    if (F->AsInteger() == 0 && !(RegraFlag(d, "TIPONATICMS") == u'Z' && RegraFlag(d, "TIPOIPI") == u'S'))
      throw Exception(
          QStringLiteral("Tipo ICMS ou Tipo IPI incompatíveis com a operação. \n\rNatureza Fiscal deverá ser "
                         "habilitado ! "));
  };
  RegraCampo(D, "ALIQICMS")->OnValidate = [](TField* F) {
    TDataSet* d = F->DataSet();
    // Without a tax type there is nothing to compare the rate with, so the rate is accepted for
    // now.
    if (RegraCampo(d, "TIPONATICMS")->IsNull())
      return;
    const QChar tipo = RegraFlag(d, "TIPONATICMS");
    // Zero is judged after rounding halves to even: 0.5 becomes 0 and counts as zero, 0.6 becomes
    // 1 and 1.5 becomes 2.
    const bool zero = RegraArredonda(F->AsFloat()) == 0;
    // Whether a type goes without a rate depends on ICMSSTANTECIPADO as well as on the letter, so
    // both are read from the record each time.
    const bool semAliquota = TipoICMSSemAliquota(tipo, RegraCampo(d, "ICMSSTANTECIPADO")->AsInteger());
    // Type W takes a zero or a nonzero rate, so it leaves before the two opposite tests below.
    if (tipo == u'W')
      return;
    if (!zero && semAliquota)
      RegraErroFoco(F, QStringLiteral("\"Tipo de Tributação ICMS\" não possui valor da Alíquota!"));
    if (zero && !semAliquota)
      RegraErroFoco(F, QStringLiteral("Valor de Alíquota (nulo) inválido!"));
  };
  RegraCampo(D, "ALIQSUBST")->OnValidate = [](TField* F) {
    TDataSet* d = F->DataSet();
    // A substitution rate that rounds to 0 fits every type, so the letter is checked only for a
    // real rate.
    if (RegraCampo(d, "TIPONATICMS")->IsNull() || RegraArredonda(F->AsFloat()) == 0)
      return;
    // The list holds the type letters that may carry this rate: with 18, type M passes and type Z
    // is refused.
    if (!QStringLiteral("MYBSDAT2LEGJ3").contains(RegraFlag(d, "TIPONATICMS")) || RegraFlag(d, "TIPONATICMS") == u' ')
      RegraErroFoco(F, QStringLiteral("\"Tipo de Tributação ICMS\" näo possui SUBSTITUIÇAO TRIBUTARIA ou DIF. DE "
                                      "ALIQUOTA !"));
  };
  RegraCampo(D, "FATORICMS")->OnValidate = [](TField* F) {
    TDataSet* d = F->DataSet();
    // A factor is refused for type Z alone. This handler reports through ErrorDlg, where the rate
    // handlers above throw.
    if (RegraTexto(d, "TIPONATICMS") == QLatin1String("Z") && RegraArredonda(F->AsFloat()) != 0) {
      F->FocusControl();
      ErrorDlg(QStringLiteral("\"Tipo de Tributação ICMS\" näo possui Fator de Redução!"));
    }
  };
  RegraCampo(D, "IDREGIAO")->OnValidate = [this](TField* F) { ValidaRegiao(F); };
  RegraCampo(D, "IDGRUPO")->OnValidate = [this](TField* F) { ValidaGrupo(F); };
  RegraCampo(D, "ATIVO")->OnValidate = [this](TField* F) { ValidaAtivo(F); };
  for (const char* c : {"FLAGEST", "FLAGCF", "CODETD", "CODCFO", "CODFILIALCFO", "CODTCFO", "IDPRD", "TIPOPRD"})
    RegraCampo(D, c)->OnValidate = [this](TField* F) {
      // The country is asked at each validation and not when the handlers are attached, so the
      // answer in force at that moment decides.
      if (EhPortugal())
        ValidaCampoPortugal(F);
    };
}

// Checks that the parent of the code exists, then proposes movement type and origin from the code.
// A blank code passes here; the required check is made in AntesGravarNatureza.
void TdmNatureza::ValidaCodigo(TField* F)
{
  const QString codigo = F->AsString();
  if (codigo.trimmed().isEmpty())
    return;
  TDataSet* d = F->DataSet();
  // The result is used as the code of the level above. It is empty for a code at the top level,
  // which has no parent to look for.
  const QString pai = UltimoNivelMascara(codigo);
  if (!pai.isEmpty() &&
      !ExisteCodigoNatureza(CurrentCodColigada(), RegraCampo(d, "IDNAT")->AsInteger(), pai, FExercicioCorrente))
    RegraErroFoco(F, QStringLiteral("Nível Anterior não cadastrado."));
  // Both proposals fill empty columns only, so a value the user has chosen survives a change of
  // the code.
  if (RegraVazio(RegraCampo(d, "TIPOMOVIMENTO")))
    RegraCampo(d, "TIPOMOVIMENTO")->SetAsString(QString(TipoMovimentoCfop(codigo)));
  if (RegraVazio(RegraCampo(d, "ORIGEMDESTINO")))
    RegraCampo(d, "ORIGEMDESTINO")->SetAsString(QString(OrigemDestinoCfop(codigo)));
}

// Applies to records whose FLAGEST is R. The region must be filled and must contain the state of
// the client or branch that FLAGCF selects. It runs when the field is assigned and again from
// AntesGravarNatureza, which catches a client or branch changed after the region.
void TdmNatureza::ValidaRegiao(TField* F)
{
  TDataSet* d = F->DataSet();
  if (RegraTexto(d, "CODNAT").trimmed().isEmpty() || RegraFlag(d, "FLAGEST") != u'R')
    return;
  // A null region reads as 0, so this refuses null, 0 and negative ids alike.
  if (F->AsInteger() < 1)
    throw Exception(F->DisplayName() + QStringLiteral(" nulo inválido!"));
  QString estado, municipio;
  // The client is searched in the company CODCOLCFO, while the region belongs to the current
  // company. If the client is not found, the M branch below does not apply either, and the region
  // is accepted without a state test.
  if (RegraFlag(d, "FLAGCF") == u'C' &&
      LocalizaCliFor(RegraCampo(d, "CODCOLCFO")->AsInteger(), RegraTexto(d, "CODCFO"), estado, municipio)) {
    if (!EstadoNaRegiao(CurrentCodColigada(), F->AsInteger(), estado))
      throw Exception(QStringLiteral("Região não contém o Estado do Cli./For. definido!"));
  } else if (RegraFlag(d, "FLAGCF") == u'M' &&
             LocalizaFilial(RegraCampo(d, "CODCOLIGADA")->AsInteger(), RegraCampo(d, "CODFILIALCFO")->AsInteger(),
                            estado, municipio)) {
    if (!EstadoNaRegiao(CurrentCodColigada(), F->AsInteger(), estado))
      throw Exception(QStringLiteral("Região não contém o Estado da Filial definido!"));
  }
}

// The counterpart of ValidaRegiao for FLAGEST U: same path, but the place must be a member of a
// group of municipalities.
void TdmNatureza::ValidaGrupo(TField* F)
{
  TDataSet* d = F->DataSet();
  if (RegraTexto(d, "CODNAT").trimmed().isEmpty() || RegraFlag(d, "FLAGEST") != u'U')
    return;
  if (F->AsInteger() < 1)
    throw Exception(QStringLiteral("IDGRUPO nulo inválido!"));
  QString estado, municipio;
  if (RegraFlag(d, "FLAGCF") == u'C' &&
      LocalizaCliFor(RegraCampo(d, "CODCOLCFO")->AsInteger(), RegraTexto(d, "CODCFO"), estado, municipio)) {
    // State and municipality are matched together, because a group row is identified by both
    // codes.
    if (!MunicipioNoGrupo(CurrentCodColigada(), F->AsInteger(), estado, municipio))
      throw Exception(QStringLiteral("Grupo não contém o Municipio do Cli./For. definido!"));
  } else if (RegraFlag(d, "FLAGCF") == u'M' &&
             LocalizaFilial(RegraCampo(d, "CODCOLIGADA")->AsInteger(), RegraCampo(d, "CODFILIALCFO")->AsInteger(),
                            estado, municipio)) {
    if (!MunicipioNoGrupo(CurrentCodColigada(), F->AsInteger(), estado, municipio))
      throw Exception(QStringLiteral("Grupo não contém o Município da Filial definido!"));
  }
}

// One handler serves eight columns and picks its rule from the name of the field it was given. It
// reads the three flags from the record, so a column is tested only when its flag makes it
// relevant: CODCFO with FLAGCF C, CODFILIALCFO with M, TIPOPRD with T. AntesGravarNatureza calls
// it again with the same fields just before the post.
void TdmNatureza::ValidaCampoPortugal(TField* F)
{
  TDataSet* d = F->DataSet();
  if (RegraTexto(d, "CODNAT").trimmed().isEmpty())
    return;
  const QString nome = F->FieldName;
  const QChar est = RegraFlag(d, "FLAGEST"), cf = RegraFlag(d, "FLAGCF"), prd = RegraFlag(d, "FLAGPRD");
  const int coligada = CurrentCodColigada();
  // The lambda throws, so the code after a call to it runs only with a filled field.
  auto nulo = [](const QString& Rotulo) { throw Exception(Rotulo + QStringLiteral(" nulo inválido !")); };
  if (nome == QLatin1String("FLAGEST")) {
    // State together with client is refused here and again under FLAGCF, so the pair is caught
    // whichever of the two flags is set last.
    if (cf == u'C' && est == u'E')
      throw Exception(QStringLiteral("\"Regras\" com Estado e Cliente não Permitida !"));
  } else if (nome == QLatin1String("FLAGCF")) {
    if (cf == u'C' && est == u'E')
      throw Exception(QStringLiteral("\"Regras\" com Estado e Cliente não permitida !"));
  } else if (nome == QLatin1String("CODETD")) {
    if (est == u'E' && RegraVazio(F))
      nulo(QStringLiteral("Estado"));
  } else if (nome == QLatin1String("CODCFO")) {
    if (cf != u'C')
      return;
    if (RegraVazio(F))
      nulo(QStringLiteral("Cliente / Fornecedor"));
    QString estado, municipio;
    // A client that cannot be found has no state to compare, so the remaining tests are skipped
    // without an error.
    if (!LocalizaCliFor(RegraCampo(d, "CODCOLCFO")->AsInteger(), F->AsString(), estado, municipio))
      return;
    const int regiao = RegraCampo(d, "IDREGIAO")->AsInteger(), grupo = RegraCampo(d, "IDGRUPO")->AsInteger();
    // Membership is tested only for a region that exists. While the region is still empty, the
    // client can be typed first, and ValidaRegiao compares the two once the region is given.
    if (est == u'R' && ExisteRegiao(coligada, regiao) && !EstadoNaRegiao(coligada, regiao, estado))
      throw Exception(QStringLiteral("Cli./For. não localiza-se na Região definida !"));
    if (est == u'U' && ExisteGrupoMunicipio(coligada, grupo) && !MunicipioNoGrupo(coligada, grupo, estado, municipio))
      throw Exception(QStringLiteral("Cli./For. não localiza-se no Grupo de Municipios !"));
  } else if (nome == QLatin1String("CODFILIALCFO")) {
    if (cf != u'M')
      return;
    // Branch numbers start above 0, so 0 and negative values are treated like null.
    if (F->IsNull() || F->AsInteger() <= 0)
      nulo(QStringLiteral("Cliente / Fornecedor"));
    QString estado, municipio;
    if (!LocalizaFilial(coligada, F->AsInteger(), estado, municipio))
      return;
    const int regiao = RegraCampo(d, "IDREGIAO")->AsInteger(), grupo = RegraCampo(d, "IDGRUPO")->AsInteger();
    if (est == u'R' && ExisteRegiao(coligada, regiao) && !EstadoNaRegiao(coligada, regiao, estado))
      throw Exception(QStringLiteral("Empresa não localiza-se na Região definida !"));
    if (est == u'U' && ExisteGrupoMunicipio(coligada, grupo) && !MunicipioNoGrupo(coligada, grupo, estado, municipio))
      throw Exception(QStringLiteral("Empresa não localiza-se no Grupo de Municipios !"));
  } else if (nome == QLatin1String("CODTCFO")) {
    if (cf == u'T' && RegraVazio(F))
      nulo(QStringLiteral("Tipo Cliente / Fornecedor"));
  } else if (nome == QLatin1String("IDPRD")) {
    // A product id of 0 stands for no product, which RegraVazio would not notice.
    if (prd == u'P' && (F->IsNull() || F->AsInteger() == 0))
      nulo(QStringLiteral("Identificador Produto"));
  } else if (nome == QLatin1String("TIPOPRD")) {
    if (prd != u'T')
      return;
    if (RegraVazio(F))
      nulo(QStringLiteral("Tipo Produto"));
    // The product type must reach the deepest level of its mask: with a mask of three levels, a
    // code of two levels is refused and one of three passes.
    if (ContaNiveisMascara(F->AsString().trimmed()) < ContaNiveisMascara(MascaraTipoProduto()))
      throw Exception(QStringLiteral("Tipo Produto nível inválido !"));
  }
}

// Guards both directions of the flag. Turning a nature on needs an active parent. Any value other
// than 1 takes the deactivation path, which looks in turn for active descendants, entries in an
// open period, natures that name this one as their reverse, and finally runs TPesquisaNatureza.
// AntesGravarNatureza also calls it, so these checks run on every post and not just when the flag
// changes.
void TdmNatureza::ValidaAtivo(TField* F)
{
  TDataSet* d = F->DataSet();
  const int coligada = RegraCampo(d, "CODCOLIGADA")->AsInteger();
  const int idnat = RegraCampo(d, "IDNAT")->AsInteger();
  if (F->AsInteger() == 1) {
    // A code at the top level gives an empty parent and can be activated without further
    // conditions.
    const QString pai = UltimoNivelMascara(RegraTexto(d, "CODNAT")).trimmed();
    if (!pai.isEmpty() && !ExisteNivelAnteriorAtivo(coligada, idnat, pai, FExercicioCorrente))
      throw Exception(QStringLiteral("Nível anterior inativo !"));
    return;
  }
  const TParametrosNatureza p = LeParametrosNatureza();
  // With true only active descendants stand in the way, so a branch of the hierarchy is switched
  // off from the bottom up.
  VerificaNivelInferior(d, true, p.Global);
  if (ExisteLancamentoPeriodoAberto(coligada, idnat, p.TipoLivro))
    throw Exception(
        QStringLiteral("Natureza associada a Lançamentos Fiscais cujo Período Fiscal encontra-se em aberto !"));
  VerificaNaturezaInversa(idnat, coligada);
  TPesquisaNatureza pesquisa;
  pesquisa.Pesquisa(CurrentCodColigada(), idnat);
}

// Runs before the record is stored; an exception from any step stops the post. Required fields and
// the active flag are checked for every country, the tax rules only when EhPortugal holds, and the
// plug-in command comes last. The order matters: zero ids are cleared first, and leftovers in
// CODCOLCFO are removed before the rule fields are checked.
void TdmNatureza::AntesGravarNatureza(TDataSet* D)
{
  ValidaCampoObrigatorio(RegraCampo(D, "CODNAT"));
  ValidaCampoObrigatorio(RegraCampo(D, "TIPOMOVIMENTO"));
  ValidaCampoObrigatorio(RegraCampo(D, "ORIGEMDESTINO"));
  ValidaAtivo(RegraCampo(D, "ATIVO"));
  for (const char* c : {"IDREGIAO", "IDGRUPO"}) {
    TField* f = RegraCampo(D, c);
    // An id of 0 is stored as null, so "no region" and "no group" have a single form in the table.
    if (!f->IsNull() && f->AsInteger() == 0)
      f->Clear();
  }
  if (EhPortugal()) {
    const TParametrosNatureza p = LeParametrosNatureza();
    const QString mascara = MascaraNatureza(D, p.Global);
    if (!NormasSemDuplicidade())
      throw Exception(QStringLiteral("Existe Norma Legal duplicada para a Natureza!"));
    const QString codigo = RegraTexto(D, "CODNAT");
    // Two settings give three outcomes: no search unless ConsisteRegrasDup is 1, then a mere
    // message if PermiteRegrasDup is 1, otherwise a refusal of the post.
    if (ConsisteRegrasDup == 1) {
      QString cod, nome;
      // The true makes the search take branch and fiscal year from the record itself and leave out
      // its own IDNAT, as an edited nature would otherwise match itself.
      if (ExisteNaturezaMesmasRegras(cod, nome, codigo, true, D, FExercicioCorrente, FFilialCorrente, p.Global,
                                     CurrentCodColigada(), mascara)) {
        const QString texto = QStringLiteral("CFOP c/ Mesmas Regras Tributárias : ") + QStringLiteral("\n\r") + cod +
                              QStringLiteral(" - ") + nome + QStringLiteral(" !");
        if (PermiteRegrasDup == 1)
          ShowMessage(texto);
        else
          throw Exception(texto);
      }
    }
    // Rules belong to codes that reach the last level of the mask. A shorter code is a group and
    // takes the else branch.
    if (CodigoAnalitico(codigo, mascara)) {
      const QChar cf = RegraFlag(D, "FLAGCF");
      // CODCOLCFO qualifies a client or client type. It is dropped when FLAGCF is N or M, or when
      // client, type and branch are all empty; with FLAGCF C and a CODCFO it stays.
      if (cf == u'N' || cf == u'M')
        RegraCampo(D, "CODCOLCFO")->Clear();
      else if (RegraVazio(RegraCampo(D, "CODTCFO")) && RegraVazio(RegraCampo(D, "CODCFO")) &&
               RegraCampo(D, "CODFILIALCFO")->AsInteger() < 1)
        RegraCampo(D, "CODCOLCFO")->Clear();
      // From here the fields are validated by hand, because their own handlers ran when they were
      // assigned and a related flag may have changed since.
      ValidaCampoPortugal(RegraCampo(D, "CODETD"));
      ValidaRegiao(RegraCampo(D, "IDREGIAO"));
      ValidaGrupo(RegraCampo(D, "IDGRUPO"));
      for (const char* c : {"CODCFO", "CODFILIALCFO", "CODTCFO", "IDPRD", "TIPOPRD"})
        ValidaCampoPortugal(RegraCampo(D, c));
      ValidaCamposRegras();
    } else {
      // a group of the hierarchy carries no kinds of its own
      for (const char* c : {"TIPONATICMS", "TIPOIPI"}) {
        TField* f = RegraCampo(D, c);
        auto validacao = f->OnValidate;
        // Both columns have a handler that requires a value, so it is taken off while the column
        // is emptied. It must be put back afterwards, or later edits of the field would go
        // unchecked.
        f->OnValidate = nullptr;
        f->Clear();
        f->OnValidate = validacao;
      }
    }
    ValidaRegrasSelecao();
  }
  const QString evento = QStringLiteral("ccOnBeforePostNatureza");
  // The plug-in manager may be absent, and the command runs only if registered. Coming last, it
  // receives the record after the checks and changes above.
  TCommandList* comandos = QXSPlugin() ? QXSPlugin()->Commands() : nullptr;
  if (comandos && comandos->IsRegistered(evento))
    comandos->Execute(evento, false, D);
}

// Each row of the table says: if Flag holds Valor, column Alvo must be set. The rows are tried in
// order and the first failure gives the message. FLAGEST R with IDREGIAO 0, for example, is
// refused, since an id counts as set above 0. It reads QNatureza directly and not a data set
// passed in.
void TdmNatureza::ValidaRegrasSelecao()
{
  TDataSet* d = QNatureza;
  const struct {
    const char* Flag;
    QChar Valor;
    const char* Alvo;
    const char* Mensagem;
  } regras[] = {{"FLAGCF", u'C', "CODCFO", "Código do Cliente/Fornecedor nulo Inválido! "},
                {"FLAGCF", u'T', "CODTCFO", "Tipo do Cliente/Fornecedor nulo Inválido!"},
                {"FLAGCF", u'M', "CODFILIALCFO", "Código Filial nulo Inválido! "},
                {"FLAGEST", u'E', "CODETD", "Sigla Estado nula Inválida! "},
                {"FLAGEST", u'R', "IDREGIAO", "Região nula Inválida!"},
                {"FLAGEST", u'U', "IDGRUPO", "Município nulo Inválido!"},
                {"FLAGPRD", u'P', "IDPRD", "Produto nulo Inválido!"},
                {"FLAGPRD", u'T', "TIPOPRD", "Tipo de Produto nulo Inválido!"}};
  for (const auto& r : regras)
    if (RegraFlag(d, r.Flag) == r.Valor && !RegraPreenchido(RegraCampo(d, r.Alvo)))
      throw Exception(QString::fromUtf8(r.Mensagem));
}

// The complement of ValidaRegrasSelecao: that one wants the selected column filled, this one wants
// the others empty. With FLAGEST E and a CODETD, an IDREGIAO of 5 left from an earlier choice
// makes the post fail.
void TdmNatureza::ValidaCamposRegras()
{
  TDataSet* d = QNatureza;
  // every column of a rule that its value does not name must be empty
  auto soPermite = [d](const QStringList& Colunas, const QStringList& Permitidas) {
    for (const QString& c : Colunas)
      if (!Permitidas.contains(c) && RegraPreenchido(d->FieldByName(c)))
        return false;
    return true;
  };
  const QStringList estado{QStringLiteral("CODETD"), QStringLiteral("IDREGIAO"), QStringLiteral("IDGRUPO")};
  const QChar est = RegraFlag(d, "FLAGEST");
  // Any other flag value, blank included, allows no column of the group, so a single filled one is
  // an error.
  const QStringList permEst = est == u'E'   ? QStringList{QStringLiteral("CODETD")}
                              : est == u'R' ? QStringList{QStringLiteral("IDREGIAO")}
                              : est == u'U' ? QStringList{QStringLiteral("IDGRUPO")}
                                            : QStringList{};
  if (!soPermite(estado, permEst))
    throw Exception(QStringLiteral("O campo de Estado/Região/Município inválido!"));
  const QStringList cliFor{QStringLiteral("CODCFO"), QStringLiteral("CODTCFO"), QStringLiteral("CODFILIALCFO")};
  const QChar cf = RegraFlag(d, "FLAGCF");
  const QStringList permCf = cf == u'C'   ? QStringList{QStringLiteral("CODCFO")}
                             : cf == u'T' ? QStringList{QStringLiteral("CODTCFO")}
                             : cf == u'M' ? QStringList{QStringLiteral("CODFILIALCFO")}
                                          : QStringList{};
  if (!soPermite(cliFor, permCf))
    throw Exception(QStringLiteral("Valores inválidos para o Campo Cliente/Forn/Tipo!"));
  const QStringList produto{QStringLiteral("IDPRD"), QStringLiteral("TIPOPRD")};
  const QChar prd = RegraFlag(d, "FLAGPRD");
  // The product columns are tested per flag value, each with its own message. With a flag other
  // than P, T or N this block checks nothing.
  if (prd == u'P' && !soPermite(produto, {QStringLiteral("IDPRD")}))
    throw Exception(QStringLiteral("Valor incorreto para o campo Produto!"));
  if (prd == u'T' && !soPermite(produto, {QStringLiteral("TIPOPRD")}))
    throw Exception(QStringLiteral("Valor incorreto para o campo Tipo de Produto!"));
  if (prd == u'N' && !soPermite(produto, {}))
    throw Exception(QStringLiteral("Valor incorreto para o campo Produto/Tipo!"));
}

// ---- look-ups ----

bool TdmNatureza::ExisteCodigoNatureza(int CodColigada, int IdNat, const QString& Codigo, int IdExercicio)
{
  const TParametrosNatureza p = LeParametrosNatureza();
  QString sql = QStringLiteral(
      "SELECT IDNAT FROM DNATUREZA WHERE CODCOLIGADA = :1 AND ID_EXERCICIO = :2 AND CODNAT "
      "= :3 ");
  QVariantList v{CodColigada, IdExercicio, Codigo};
  // With the global setting, natures are stored without a branch, and the null must be asked for
  // with IS NULL. Otherwise the search is limited to the current branch.
  if (p.Global != 0) {
    sql += QStringLiteral("AND CODFILIAL IS NULL");
  } else {
    sql += QStringLiteral("AND CODFILIAL = :4");
    v << FFilialCorrente;
  }
  const QVariant id = ExecSQLValor(sql, v, QVariant());
  // True only if the row found is another record: for IdNat 7, finding 7 gives false and finding 9
  // gives true. ValidaCodigo relies on this so that a nature cannot serve as its own parent.
  return !id.isNull() && id.toInt() != IdNat;
}

// Same search as ExisteCodigoNatureza, narrowed to active rows; ValidaAtivo uses it for the
// parent.
bool TdmNatureza::ExisteNivelAnteriorAtivo(int CodColigada, int IdNat, const QString& Codigo, int IdExercicio)
{
  const TParametrosNatureza p = LeParametrosNatureza();
  QString sql = QStringLiteral(
      "SELECT IDNAT FROM DNATUREZA WHERE CODCOLIGADA = :1 AND ID_EXERCICIO = :2 AND CODNAT "
      "= :3 AND ATIVO = 1 ");
  QVariantList v{CodColigada, IdExercicio, Codigo};
  if (p.Global != 0) {
    sql += QStringLiteral("AND CODFILIAL IS NULL");
  } else {
    sql += QStringLiteral("AND CODFILIAL = :4");
    v << FFilialCorrente;
  }
  const QVariant id = ExecSQLValor(sql, v, QVariant());
  return !id.isNull() && id.toInt() != IdNat;
}

// The mask set for the record's company, branch and fiscal year wins; the general parameters serve
// as fallback. The result is empty when neither has one, so callers must cope with an empty mask.
QString TdmNatureza::MascaraNatureza(TDataSet* DataSet, int Global)
{
  const QString m = MascaraNaturezaExercicio(RegraCampo(DataSet, "CODCOLIGADA")->AsInteger(),
                                             RegraCampo(DataSet, "CODFILIAL")->AsInteger(),
                                             RegraCampo(DataSet, "ID_EXERCICIO")->AsInteger(), Global != 0 ? 1 : 0);
  if (!m.trimmed().isEmpty())
    return m;
  TCacheParItemGerais* g = ParametrosGeraisAtuais();
  return g ? g->MascNatureza() : QString();
}

// Compares depth, not text: with a mask of three levels, a code that fills two is a group and one
// that fills three is analytic. The mask is applied first so that a code typed without separators
// is counted correctly.
bool TdmNatureza::CodigoAnalitico(const QString& Codigo, const QString& Mascara)
{
  return ContaNiveisMascara(AplicaMascara(Codigo, Mascara)) == ContaNiveisMascara(Mascara);
}

// Throws if the nature has descendants in the current fiscal year, or only active ones when
// SomenteAtivas is set.
void TdmNatureza::VerificaNivelInferior(TDataSet* DataSet, bool SomenteAtivas, int Global)
{
  const QString codigo = RegraTexto(DataSet, "CODNAT");
  const QString mascara = MascaraNatureza(DataSet, Global);
  const int niveis = ContaNiveisMascara(AplicaMascara(codigo, mascara));
  // A code at the last level cannot have anything below it, so the query is saved.
  if (codigo.isEmpty() || niveis >= ContaNiveisMascara(mascara))
    return;
  // the code's descendants: the same characters followed by a separator
  QString sql = QStringLiteral(
                    "SELECT CODNAT FROM DNATUREZA WHERE CODCOLIGADA = :1 AND ID_EXERCICIO = :2 AND "
                    "SUBSTR(CODNAT, 1, %1) = :3 AND LENGTH(CODNAT) > %1 ")
                    .arg(codigo.size());
  // Both %1 above become the length of the code. For "1.10" that is 4: the query returns longer
  // codes whose first 4 characters are "1.10".
  QVariantList v{RegraCampo(DataSet, "CODCOLIGADA")->AsInteger(), FExercicioCorrente, codigo};
  if (Global != 0) {
    sql += QStringLiteral("AND CODFILIAL IS NULL ");
  } else {
    sql += QStringLiteral("AND CODFILIAL = :4 ");
    v << RegraCampo(DataSet, "CODFILIAL")->AsInteger();
  }
  if (SomenteAtivas)
    sql += QStringLiteral("AND ATIVO = 1");
  bool existe = false;
  ForEachSQLRecord(sql, v, [&](TDataSet* D) {
    const QString filho = D->Fields(0)->AsString();
    // The prefix alone is not enough: for "1.10" the query also returns "1.101", whose next
    // character is a digit and not a separator. "1.10.2" has a dot there and is a descendant. The
    // LENGTH condition guarantees that a character exists at this position.
    if (EhSeparadorMascara(filho.at(codigo.size())))
      existe = true;
  });
  if (existe)
    throw Exception(SomenteAtivas ? QStringLiteral("Existe(m) natureza(s) de nível inferior ativa(s) !")
                                  : QStringLiteral("Existe(m) natureza(s) de nível inferior !"));
}

bool TdmNatureza::ExisteLancamentoPeriodoAberto(int CodColigada, int IdNat, const QString& TipoLivro)
{
  // Without a table of periods no period can be open.
  if (!RegraTabelaExiste("DPERIODO"))
    return false;
  // The book type selects which tax's periods count: those of ISS for a type starting with 3,
  // those of ICMS otherwise.
  const QString tributo = PrimeiroCaractere(TipoLivro) == u'3' ? QStringLiteral("ISS") : QStringLiteral("ICMS");
  // Condition shared by both queries; X is the alias of their entry table. The first arg call
  // turns %1 into the parameter number, the second puts the date column in both places of %2. The
  // entry's date must fall between start and end of a period with status A.
  const QString periodo = QStringLiteral(
      "EXISTS (SELECT 1 FROM DPERIODO P WHERE P.CODCOLIGADA = X.CODCOLIGADA AND P.CODFILIAL = X.CODFILIAL AND "
      "P.CODTRB = :%1 AND P.CODPER <= X.%2 AND P.FIMPER >= X.%2 AND P.STATUSPER = 'A')");
  // Each entry table is looked for before it is queried, and a hit in the first one spares the
  // second.
  if (RegraTabelaExiste("DLAF") &&
      ExistsSQL(QStringLiteral("SELECT 1 FROM DLAF X WHERE X.CODCOLIGADA = :1 AND X.IDNAT = :2 AND ") +
                    periodo.arg(3).arg(QStringLiteral("DATALF")),
                {CodColigada, IdNat, tributo}))
    return true;
  return RegraTabelaExiste("DATIVO") &&
         ExistsSQL(QStringLiteral("SELECT 1 FROM DATIVO X WHERE X.CODCOLIGADA = :1 AND X.IDNAT = :2 AND ") +
                       periodo.arg(3).arg(QStringLiteral("DATAES")),
                   {CodColigada, IdNat, tributo});
}

// Deactivation is refused while active natures of the company still point to this one in
// NATREVERSA. The codes are gathered first, so the message can list them all at once.
void TdmNatureza::VerificaNaturezaInversa(int IdNat, int CodColigada)
{
  QStringList codigos;
  ForEachSQLRecord(QStringLiteral("SELECT CODNAT FROM DNATUREZA (NOLOCK) WHERE  NATREVERSA  = :NATREVERSA AND    "
                                  "CODCOLIGADA = :CODCOLIGADA AND    ATIVO       = 1 "),
                   {IdNat, CodColigada}, [&](TDataSet* D) { codigos << D->Fields(0)->AsString(); });
  if (!codigos.isEmpty())
    throw Exception(QStringLiteral("CFOP definido como Natureza Fiscal inversa da(s) seguinte(s) Natureza(s) : ") +
                    QStringLiteral("\n\r") + codigos.join(QStringLiteral(", ")) + QStringLiteral("."));
}

bool TdmNatureza::NormasSemDuplicidade()
{
  // A closed detail has no rows to compare, so it counts as free of duplicates.
  if (!QNormaNatureza->Active())
    return true;
  std::set<int> vistas;
  bool repetida = false;
  DataSetForEach(QNormaNatureza, [&](TDataSet* D) {
    // insert reports false in second when the id is already in the set, which marks the
    // repetition.
    if (!vistas.insert(RegraCampo(D, "IDNORMAREFERENCIADA")->AsInteger()).second)
      repetida = true;
  });
  return !repetida;
}

// Estado and Municipio are written only when the result is true; on false they keep what the
// caller had in them.
bool TdmNatureza::LocalizaCliFor(int CodColigada, const QString& CodCfo, QString& Estado, QString& Municipio)
{
  if (!RegraTabelaExiste("FCFO"))
    return false;
  auto q = OpenSQLQuery(QStringLiteral(
                            " SELECT CODETD,CODMUNICIPIO FROM FCFO (NOLOCK) WHERE CODCOLIGADA = :1 AND CODCFO = :2"),
                        {CodColigada, CodCfo});
  if (q->IsEmpty())
    return false;
  Estado = q->Fields(0)->AsString();
  Municipio = q->Fields(1)->AsString();
  return true;
}

// Same contract as LocalizaCliFor: the two outputs are valid only after a true result.
bool TdmNatureza::LocalizaFilial(int CodColigada, int CodFilial, QString& Estado, QString& Municipio)
{
  auto q = OpenSQLQuery(QStringLiteral("SELECT ESTADO, CODMUNICIPIO FROM GFILIAL (NOLOCK) WHERE CODCOLIGADA = :1 AND "
                                       "CODFILIAL = :2"),
                        {CodColigada, CodFilial});
  if (q->IsEmpty())
    return false;
  Estado = q->Fields(0)->AsString();
  Municipio = q->Fields(1)->AsString();
  return true;
}

bool TdmNatureza::ExisteRegiao(int CodColigada, int IdRegiao)
{
  return ExistsSQL(QStringLiteral("SELECT 1 FROM DREGIAO WHERE CODCOLIGADA = :1 AND IDREGIAO = :2"),
                   {CodColigada, IdRegiao});
}

// Reads the DETDREGIAO rows that TdmRegiao maintains, as stored in the database; states still
// pending in that module's cache are not seen.
bool TdmNatureza::EstadoNaRegiao(int CodColigada, int IdRegiao, const QString& Estado)
{
  return ExistsSQL(QStringLiteral("SELECT 1 FROM DETDREGIAO WHERE CODCOLIGADA = :1 AND IDREGIAO = :2 AND CODETD = :3"),
                   {CodColigada, IdRegiao, Estado});
}

bool TdmNatureza::ExisteGrupoMunicipio(int CodColigada, int IdGrupo)
{
  return ExistsSQL(QStringLiteral("SELECT 1 FROM DGRUPOMUNICIPIO WHERE CODCOLIGADA = :1 AND IDGRUPO = :2"),
                   {CodColigada, IdGrupo});
}

bool TdmNatureza::MunicipioNoGrupo(int CodColigada, int IdGrupo, const QString& Estado, const QString& Municipio)
{
  return ExistsSQL(QStringLiteral("SELECT 1 FROM DITMGRUPOMUNICIPIO WHERE CODCOLIGADA = :1 AND IDGRUPO = :2 AND "
                                  "CODETDMUNICIPIO = :3 AND CODMUNICIPIO = :4"),
                   {CodColigada, IdGrupo, Estado, Municipio});
}

// ---- natures with the same rules ----

bool TdmNatureza::ExisteNaturezaMesmasRegras(QString& CodNatDup, QString& NomeDup, const QString& CodNat,
                                             bool RegistroCorrente, TDataSet* DataSet, int IdExercicio, int CodFilial,
                                             int Global, int CodColigada, const QString& Mascara)
{
  const int niveisMascara = ContaNiveisMascara(Mascara);
  // Only codes at full depth have rules to compare, so a group never has a duplicate. The query
  // below is then built piece by piece: every condition that takes a value must append it to v in
  // the same order, or the values shift to the wrong parameters.
  if (ContaNiveisMascara(CodNat) != niveisMascara)
    return false;
  if (RegistroCorrente) {
    // For the record being edited, its own branch and fiscal year replace the ones the caller
    // passed.
    CodFilial = RegraCampo(DataSet, "CODFILIAL")->AsInteger();
    IdExercicio = RegraCampo(DataSet, "ID_EXERCICIO")->AsInteger();
  }
  // The search is limited to siblings. The prefix is the code without its last level, for a mask
  // of three levels the first two.
  const QString prefixo = CodigoAteNivel(niveisMascara - 1, CodNat).trimmed();
  const int tamanho = int(prefixo.size());
  QString sql = QStringLiteral(
      "SELECT CODNAT, NOME FROM DNATUREZA (NOLOCK) WHERE  CODCOLIGADA  = :CODCOLIGADA AND    "
      "ID_EXERCICIO = :ID_EXERCICIO ");
  QVariantList v{CodColigada, IdExercicio};
  if (Global == 1) {
    sql += QStringLiteral("AND CODFILIAL IS NULL ");
  } else {
    sql += QStringLiteral("AND CODFILIAL = :CODFILIAL ");
    v << CodFilial;
  }
  if (RegistroCorrente) {
    sql += QStringLiteral("AND IDNAT <> :IDNATCORRENTE ");
    v << RegraCampo(DataSet, "IDNAT")->AsInteger();
  }
  // Same prefix and same length together pick the codes beside this one, leaving out their parent
  // and shorter or longer codes.
  sql += QStringLiteral("AND SUBSTR(CODNAT,1,%1) = :CODNAT AND LENGTH(CODNAT) = LENGTH(:CODNATCORRENTE) ").arg(tamanho);
  v << CodNat.left(tamanho) << CodNat;
  auto valor = [DataSet](const char* Nome) { return RegraCampo(DataSet, Nome); };
  auto igual = [&](const char* Nome) {
    sql += QStringLiteral("AND %1 = :%1 ").arg(QString::fromLatin1(Nome));
    TField* f = valor(Nome);
    // Text columns are bound as strings, other types with their native value.
    v << (f->DataType == ftString ? QVariant(f->AsString()) : f->Value());
  };
  auto nuloOuIgual = [&](const char* Nome) {
    // In SQL a comparison with null by = matches no row, so a null column has to be asked for with
    // IS NULL.
    if (valor(Nome)->IsNull())
      sql += QStringLiteral("AND %1 IS NULL ").arg(QString::fromLatin1(Nome));
    else
      igual(Nome);
  };
  auto preenchido = [&](const char* Nome) { return RegraPreenchido(valor(Nome)); };
  auto ligadoOuNao = [&](const char* Nome) {
    const QString n = QString::fromLatin1(Nome);
    if (valor(Nome)->AsInteger() == 1) {
      sql += QStringLiteral("AND %1 = :%1 ").arg(n);
      v << 1;
    } else {
      // A switch that is off may be stored as 0 or as null, and both must match. The record's own
      // null is treated as off too.
      sql += QStringLiteral("AND (%1 = :%1 OR   %1 IS NULL) ").arg(n);
      v << 0;
    }
  };
  nuloOuIgual("NIVELFISCALCFOP");
  if (valor("FLAGEST")->IsNull()) {
    sql += QStringLiteral("AND FLAGEST IS NULL ");
  } else {
    igual("FLAGEST");
    // One filled column is compared, in this order; the save checks keep the other columns of the
    // group empty.
    if (preenchido("CODETD"))
      igual("CODETD");
    else if (preenchido("IDREGIAO"))
      igual("IDREGIAO");
    else if (preenchido("IDGRUPO"))
      igual("IDGRUPO");
  }
  if (valor("FLAGCF")->IsNull()) {
    sql += QStringLiteral("AND FLAGCF IS NULL ");
  } else {
    igual("FLAGCF");
    if (preenchido("CODCFO")) {
      // Client and client type codes are compared together with their company CODCOLCFO, as the
      // same code may exist in two companies. A branch needs no such pair.
      igual("CODCOLCFO");
      igual("CODCFO");
    } else if (preenchido("CODTCFO")) {
      igual("CODCOLCFO");
      igual("CODTCFO");
    } else if (preenchido("CODFILIALCFO")) {
      igual("CODFILIALCFO");
    }
  }
  if (valor("FLAGPRD")->IsNull()) {
    sql += QStringLiteral("AND FLAGPRD IS NULL ");
  } else {
    igual("FLAGPRD");
    if (preenchido("IDPRD"))
      igual("IDPRD");
    else if (preenchido("TIPOPRD"))
      igual("TIPOPRD");
  }
  nuloOuIgual("TIPONATICMS");
  nuloOuIgual("TIPOIPI");
  // A null factor adds no condition, so siblings match on this column whatever they hold. The
  // columns handled by nuloOuIgual, in contrast, must be null on both sides.
  for (const char* c : {"FATORICMS", "FATORSUBST", "FATORREDST", "BASEICMSCOMIPI"})
    if (!valor(c)->IsNull())
      igual(c);
  ligadoOuNao("IPISEMDESCONTO");
  for (const char* c : {"ALIQICMS", "ALIQSUBST"})
    if (!valor(c)->IsNull())
      igual(c);
  for (const char* c : {"ICMSDOBRO", "ICMSMETADE", "ICMSDENTRO", "SOMAICMSDENTROVLRCONT", "ICMSINDEXADO"})
    ligadoOuNao(c);
  for (const char* c : {"AFETABASEICMSST", "AFETABASEIPI", "ICMSSEMDESCONTO", "REDNAFETACAMPOS"})
    nuloOuIgual(c);
  // Active natures are compared with active ones, and inactive with inactive or unset.
  ligadoOuNao("ATIVO");
  auto q = OpenSQLQuery(sql, v);
  if (q->IsEmpty())
    return false;
  // The first match is enough to name in the message. Without a match both outputs stay as the
  // caller set them.
  CodNatDup = q->Fields(0)->AsString();
  NomeDup = q->Fields(1)->AsString();
  return true;
}

/*
 * Records and removes approvals for one process, each a row of TMOVAPROVA; item number 0 marks the
 * approval of a whole movement. Approving refuses a repeated approval, loads the formulas tied to
 * the current user's profiles, requires every one to give 1 and then inserts the row. Removing
 * looks up who approved, checks that the current user may undo it and deletes that same row. The
 * formulas depend on the process and the movement type, so both must be set first, and changing
 * either discards the loaded list.
 */
#include "AprovacaoMovimento.h"
#include "MDFORMUL.h"
#include "QXSApplication.h"
#include "QXSContext.h"
#include "db/TDataSet.h"
#include "db/TField.h"
#include <QtCore/QDateTime>
#include <cmath>

namespace {

const QString kSistemaAprovacao = QStringLiteral("T");
// right index of the movement views that removes approvals made by other users
constexpr int kDireitoDesaprovar = 11;

int AprInteiro(const TDataSet* D, const char* Campo) { return D->FieldByName(QLatin1String(Campo))->AsInteger(); }

}  // namespace

TAprovacaoMovimento::TAprovacaoMovimento(const QString& Contexto, TDatabase* Connection)
    : TDBServicesMovimento(Contexto, Connection)
{}

TAprovacaoMovimento::~TAprovacaoMovimento() = default;

// Frees the list, so pointers obtained from GetFormula are invalid afterwards. The next
// CarregaFormulas reads the formulas again.
void TAprovacaoMovimento::LiberaFormulas() { FFormulas.reset(); }

void TAprovacaoMovimento::AtribuiTexto(const QString& CodTmv)
{
  // The comparison has to come before the inherited call, which receives the new type. The
  // parameter hides the method of the same name, hence this->.
  if (CodTmv != this->CodTmv())
    LiberaFormulas();
  TDBServicesMovimento::AtribuiTexto(CodTmv);
}

void TAprovacaoMovimento::SetIdProcesso(int IdProcesso)
{
  // Setting the same process again keeps the loaded formulas; another one drops them, as the query
  // filters by IDPROCESSO.
  if (IdProcesso != FIdProcesso)
    LiberaFormulas();
  FIdProcesso = IdProcesso;
}

void TAprovacaoMovimento::CarregaFormulas()
{
  // The list is read once per process and type. An empty result is not kept, so the query runs
  // again on the next call if the user had no formula.
  if (FFormulas)
    return;
  // by profile, so that the profile recorded does not hang on the database's row order
  const auto q =
      AbreSQL(QStringLiteral(
                  "SELECT B.CODFRMAPROVACAO, B.CODPERFIL, C.TITULO FROM GUSRPERFIL A (NOLOCK), TTMVPERFILPROCESSO B "
                  "(NOLOCK), GFORMULA C (NOLOCK) WHERE A.CODCOLIGADA = B.CODCOLIGADA AND A.CODSISTEMA = "
                  "B.CODSISTEMA AND A.CODPERFIL = B.CODPERFIL AND A.CODCOLIGADA = :CODCOLIGADA AND A.CODSISTEMA = "
                  ":CODSISTEMA AND A.CODUSUARIO = :CODUSUARIO AND B.IDPROCESSO = :IDPROCESSO AND B.CODTMV = "
                  ":CODTMV AND C.CODCOLIGADA = B.CODCOLIGADA AND C.APLICACAO = B.CODSISTEMA AND C.CODIGO = "
                  "B.CODFRMAPROVACAO ORDER BY B.CODPERFIL, B.CODFRMAPROVACAO"),
              {Contexto()->GetCodColigada(), kSistemaAprovacao, Contexto()->GetCodUsuario(), FIdProcesso, CodTmv()});
  if (q->IsEmpty())
    return;
  auto lista = std::make_unique<QList<TFormulaAprovacao>>();
  for (; !q->Eof(); q->Next())
    lista->append(TFormulaAprovacao{q->FieldByName(QStringLiteral("CODFRMAPROVACAO"))->AsString(),
                                    q->FieldByName(QStringLiteral("TITULO"))->AsString(),
                                    q->FieldByName(QStringLiteral("CODPERFIL"))->AsString()});
  FFormulas = std::move(lista);
}

// Gives 0 both before loading and when the user has no formula, so callers run CarregaFormulas
// first.
int TAprovacaoMovimento::QtdFormulas() const { return FFormulas ? int(FFormulas->size()) : 0; }

const TFormulaAprovacao* TAprovacaoMovimento::GetFormula(int Index) const
{
  if (!FFormulas || Index < 0 || Index >= FFormulas->size())
    return nullptr;
  return &FFormulas->at(Index);
}

bool TAprovacaoMovimento::ValidaFormula(const QString& CodFormula, TDataSet* DataSet)
{
  // the result comes rounded to 4 decimals
  const qint64 r = std::llround(CalculaFormula(CodFormula, DataSet, 4) * 10000.0);
  if (r == 10000)
    return true;
  if (r == 0)
    return false;
  throw EAprovacaoMov(QStringLiteral("O resultado da fórmula de aprovação só pode ser %1 ou %2.").arg(1).arg(0));
}

// Stops at the first formula that refuses. With no formulas loaded it returns true, which is why
// both approving methods test QtdFormulas beforehand.
bool TAprovacaoMovimento::ValidaFormulas(TDataSet* DataSet)
{
  for (int i = 0; i < QtdFormulas(); ++i)
    if (!ValidaFormula(GetFormula(i)->CodFormula, DataSet))
      return false;
  return true;
}

// There is no filter on the item number, so a single approved item is enough: if only item 3 has a
// row for this process, AprovaMovimento reports the movement as already approved.
bool TAprovacaoMovimento::MovimentoAprovado(int IdMov)
{
  return ExisteSQL(QStringLiteral("SELECT 1 FROM TMOVAPROVA (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = "
                                  ":IDMOV AND IDPROCESSO = :IDPROCESSO"),
                   {Contexto()->GetCodColigada(), IdMov, FIdProcesso});
}

// Looks for the item's own row; an approval of the whole movement, stored with item 0, does not
// match.
bool TAprovacaoMovimento::ItemAprovado(int IdMov, int NSeqItmMov)
{
  return ExisteSQL(QStringLiteral("SELECT 1 FROM TMOVAPROVA (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = "
                                  ":IDMOV AND NSEQITMMOV = :NSEQITMMOV AND IDPROCESSO = :IDPROCESSO"),
                   {Contexto()->GetCodColigada(), IdMov, NSeqItmMov, FIdProcesso});
}

QString TAprovacaoMovimento::NumeroMovimento(int IdMov)
{
  return ValorSQL(QStringLiteral("SELECT NUMEROMOV FROM TMOV (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = "
                                 ":IDMOV"),
                  {Contexto()->GetCodColigada(), IdMov}, QString())
      .toString();
}

void TAprovacaoMovimento::AprovaMovimento(int IdMov)
{
  if (MovimentoAprovado(IdMov))
    throw EAprovacaoMov(QStringLiteral("O Movimento [%1] já foi aprovado anteriormente!").arg(NumeroMovimento(IdMov)));
  CarregaFormulas();
  // Without a formula for this user nothing is recorded and no error is raised, so a normal return
  // does not prove that an approval was written.
  if (QtdFormulas() == 0)
    return;
  // Only one profile is recorded although the formulas of all the user's profiles must pass. The
  // query sorts by CODPERFIL, so with profiles A and B both are checked and A is stored.
  const QString perfil = GetFormula(0)->CodPerfil;
  const auto itens = AbreSQL(QStringLiteral("SELECT * FROM TITMMOV (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA AND "
                                            "IDMOV = :IDMOV"),
                             {Contexto()->GetCodColigada(), IdMov});
  // The formulas are evaluated once over the dataset holding all the movement's items, not once
  // per item.
  if (!ValidaFormulas(itens.get()))
    throw EAprovacaoMov(
        QStringLiteral("O Movimento [%1] não foi aprovado por falta de permissão!").arg(NumeroMovimento(IdMov)));
  GravaAprovacao(IdMov, 0, perfil);
}

// Works on the current row of DataSet, which supplies both keys and is handed to the formulas.
// False means that the user has no formula here; a refusal or an earlier approval raises an
// exception.
bool TAprovacaoMovimento::AprovaItem(TDataSet* DataSet)
{
  const int idMov = AprInteiro(DataSet, "IDMOV");
  const int nseq = AprInteiro(DataSet, "NSEQITMMOV");
  if (ItemAprovado(idMov, nseq))
    throw EAprovacaoMov(QStringLiteral("O Item [%1] já foi aprovado anteriormente!").arg(nseq));
  CarregaFormulas();
  if (QtdFormulas() == 0)
    return false;
  if (!ValidaFormulas(DataSet))
    throw EAprovacaoMov(QStringLiteral("O Item de Movimento [%1] não foi aprovado por falta de permissão!").arg(nseq));
  GravaAprovacao(idMov, nseq, GetFormula(0)->CodPerfil);
  return true;
}

void TAprovacaoMovimento::GravaAprovacao(int IdMov, int NSeqItmMov, const QString& CodPerfil)
{
  try {
    // One reading of the server's clock feeds both columns, so they cannot fall on different days:
    // for an approval at 14:30, DATAAPROVACAO gets that day at 00:00 and HORARIOAPROVACAO the full
    // time.
    const QDateTime agora = DataHoraServidor();
    ExecSQL(QStringLiteral("INSERT INTO TMOVAPROVA (CODCOLIGADA, IDMOV, NSEQITMMOV, IDPROCESSO, CODSISTEMA, "
                           "CODUSUARIO, DATAAPROVACAO, CODPERFIL, HORARIOAPROVACAO) VALUES (:CODCOLIGADA, :IDMOV, "
                           ":NSEQITMMOV, :IDPROCESSO, :CODSISTEMA, :CODUSUARIO, :DATAAPROVACAO, :CODPERFIL, "
                           ":HORARIOAPROVACAO)"),
            {Contexto()->GetCodColigada(), IdMov, NSeqItmMov, FIdProcesso, kSistemaAprovacao,
             Contexto()->GetCodUsuario(), QDateTime(agora.date(), QTime(0, 0)), CodPerfil, agora});
  } catch (const Exception& E) {
    // Number 0 means the whole movement, so the message names an item only above it. Either way
    // the original error text is kept.
    if (NSeqItmMov > 0)
      throw EAprovacaoMov(QStringLiteral("Ocorreu um erro aprovando o Item [%1]!. Mensagem original: %2")
                              .arg(NSeqItmMov)
                              .arg(E.Message()));
    throw EAprovacaoMov(QStringLiteral("Ocorreu um erro aprovando o Movimento [%1]!. Mensagem original: %2")
                            .arg(NumeroMovimento(IdMov), E.Message()));
  }
}

// The first character of the type code selects the group of rights: a code starting with "2" gives
// 803. Any other start than 1, 2 or 3 gives 0.
int TAprovacaoMovimento::CodigoDireito() const
{
  const QString tipo = CodTmv();
  if (tipo.startsWith(u'1'))
    return 802;
  if (tipo.startsWith(u'2'))
    return 803;
  if (tipo.startsWith(u'3'))
    return 804;
  return 0;
}

// CodUsuario is filled only when true is returned; otherwise the caller's value stays as it was.
bool TAprovacaoMovimento::Aprovador(int IdMov, int NSeqItmMov, QString& CodUsuario)
{
  // the row that removing the approval deletes
  const auto q = AbreSQL(QStringLiteral("SELECT CODUSUARIO FROM TMOVAPROVA (NOLOCK) WHERE CODCOLIGADA = :CODCOLIGADA "
                                        "AND IDMOV = :IDMOV AND NSEQITMMOV = :NSEQITMMOV AND IDPROCESSO = :IDPROCESSO "
                                        "AND CODSISTEMA = :CODSISTEMA"),
                         {Contexto()->GetCodColigada(), IdMov, NSeqItmMov, FIdProcesso, kSistemaAprovacao});
  if (q->IsEmpty())
    return false;
  CodUsuario = q->FieldByName(QStringLiteral("CODUSUARIO"))->AsString();
  return true;
}

// The right is consulted last, only for someone who is neither supervisor nor the approver. Letter
// case is ignored, so "ABC" and "abc" are the same user. Whether the user is a supervisor is the
// caller's word.
bool TAprovacaoMovimento::PodeDesaprovar(const QString& Aprovador, bool Supervisor) const
{
  if (Supervisor || Aprovador.compare(Contexto()->GetCodUsuario(), Qt::CaseInsensitive) == 0)
    return true;
  return UserHasRight(CodigoDireito(), kDireitoDesaprovar);
}

// The conditions must stay the same as in Aprovador, so that the row whose owner was checked is
// the one deleted. Passing item 0 leaves the approvals of single items in place.
void TAprovacaoMovimento::ExcluiAprovacao(int IdMov, int NSeqItmMov)
{
  ExecSQL(QStringLiteral("DELETE FROM TMOVAPROVA WHERE CODCOLIGADA = :CODCOLIGADA AND IDMOV = :IDMOV AND NSEQITMMOV = "
                         ":NSEQITMMOV AND IDPROCESSO = :IDPROCESSO AND CODSISTEMA = :CODSISTEMA"),
          {Contexto()->GetCodColigada(), IdMov, NSeqItmMov, FIdProcesso, kSistemaAprovacao});
}

// Returns true or throws; it never returns false.
bool TAprovacaoMovimento::DesaprovaMovimento(int IdMov, bool Supervisor)
{
  // a movement approved item by item has no approval of its own to remove
  QString aprovador;
  if (!Aprovador(IdMov, 0, aprovador))
    throw EAprovacaoMov(
        QStringLiteral("O Movimento [%1] não foi aprovado para o processo informado!").arg(NumeroMovimento(IdMov)));
  if (!PodeDesaprovar(aprovador, Supervisor))
    throw EAprovacaoMov(QStringLiteral("O Movimento [%1] só pode ser desaprovado pelo usuário que o aprovou ou por um "
                                       "supervisor!")
                            .arg(NumeroMovimento(IdMov)));
  ExcluiAprovacao(IdMov, 0);
  return true;
}

// Takes the item from the current row of DataSet. As with a whole movement, a missing approval or
// a lacking permission is raised as an exception, not returned.
bool TAprovacaoMovimento::DesaprovaItem(TDataSet* DataSet, bool Supervisor)
{
  const int idMov = AprInteiro(DataSet, "IDMOV");
  const int nseq = AprInteiro(DataSet, "NSEQITMMOV");
  QString aprovador;
  if (!Aprovador(idMov, nseq, aprovador))
    throw EAprovacaoMov(QStringLiteral("O Item [%1] não foi aprovado para o processo informado!").arg(nseq));
  if (!PodeDesaprovar(aprovador, Supervisor))
    throw EAprovacaoMov(QStringLiteral("O Item de Movimento [%1] só pode ser desaprovado pelo usuário que o aprovou "
                                       "ou por um supervisor!")
                            .arg(nseq));
  ExcluiAprovacao(idMov, nseq);
  return true;
}

// Joins the processes given to the user's profiles in general with those given to them for the
// current movement type. UNION drops a process found both ways, and ORDER BY 1 sorts by
// IDPROCESSO.
std::unique_ptr<TDataSet> TAprovacaoMovimento::ProcessosUsuario()
{
  const QString perfis = QStringLiteral(
      "SELECT U.CODPERFIL FROM GUSRPERFIL U (NOLOCK) WHERE U.CODCOLIGADA = :CODCOLIGADA AND U.CODSISTEMA = "
      ":CODSISTEMA AND U.CODUSUARIO = :CODUSUARIO");
  const int coligada = Contexto()->GetCodColigada();
  const QString usuario = Contexto()->GetCodUsuario();
  // The profile subquery replaces both %1 marks, so its three parameters occur twice. The values
  // follow the order of the markers in the text, five for the first SELECT and six for the second,
  // which adds CODTMV; a change to the SQL must be mirrored in this list.
  return AbreSQL(QStringLiteral(
                     "SELECT IDPROCESSO, NOMEPROCESSO, TIPOVALIDACAO FROM TPROCESSO (NOLOCK) WHERE "
                     "IDPROCESSO IN (SELECT P.IDPROCESSO FROM TPERFILPROCESSO P (NOLOCK) WHERE P.CODCOLIGADA "
                     "= :CODCOLIGADA AND P.CODSISTEMA = :CODSISTEMA AND P.CODPERFIL IN (%1)) UNION SELECT "
                     "IDPROCESSO, NOMEPROCESSO, TIPOVALIDACAO FROM TPROCESSO (NOLOCK) WHERE IDPROCESSO IN "
                     "(SELECT T.IDPROCESSO FROM TTMVPERFILPROCESSO T (NOLOCK) WHERE T.CODCOLIGADA = "
                     ":CODCOLIGADA AND T.CODSISTEMA = :CODSISTEMA AND T.CODTMV = :CODTMV AND T.CODPERFIL IN "
                     "(%1)) ORDER BY 1")
                     .arg(perfis),
                 {coligada, kSistemaAprovacao, coligada, kSistemaAprovacao, usuario, coligada, kSistemaAprovacao,
                  CodTmv(), coligada, kSistemaAprovacao, usuario});
}

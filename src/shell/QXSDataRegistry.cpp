// Rules of the registries of the global data module: departments, cost centres,
// their masks, banks, agencies, financial applications, holidays, states,
// formulas and the global parameters; the copies of formulas and departments
// into another company.
#include "PlenorbQX.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSCopyRecord.h"
#include "QXSData.h"
#include "QXSDataLkp.h"
#include "QXSDates.h"
#include "QXSMask.h"
#include "QXSMidas.h"
#include "core/Exception.h"
#include "db/TField.h"
#include "db/TParams.h"
#include <atomic>

using qxdata::Campo;

namespace {

// Digits of other scripts pass isDigit, so the limit of 127 keeps this to 0-9. An empty text has
// no character to fail and returns true, so callers that need a value must test for that
// themselves.
bool SoDigitos(const QString& Texto)
{
  for (QChar c : Texto)
    if (!c.isDigit() || c.unicode() > 127)
      return false;
  return true;
}

// Name and size are set before the field is attached, so the dataset receives a field that is
// already described.
TField* NovoCampo(TDataSet* D, TField* F, const char* Nome, int Tamanho)
{
  F->FieldName = QString::fromLatin1(Nome);
  F->Size = Tamanho;
  F->SetDataSet(D);
  return F;
}

// The value of such a field comes from the dataset's OnCalcFields handler, not from a table
// column.
TField* Calculado(TDataSet* D, const char* Nome, int Tamanho)
{
  TField* f = NovoCampo(D, new TStringField(D), Nome, Tamanho);
  f->FieldKind = fkCalculated;
  return f;
}

// Builds a field that shows text from another dataset: the value of Chave in D is matched with
// ChaveLista in Lista, and Resultado of the matching row is displayed. With Depto, CODFILIAL finds
// the row in LookFilial and NOME is shown.
TField* Procura(TDataSet* D, const char* Nome, int Tamanho, TDataSet* Lista, const char* Chave, const char* ChaveLista,
                const char* Resultado)
{
  TField* f = NovoCampo(D, new TStringField(D), Nome, Tamanho);
  f->FieldKind = fkLookup;
  f->LookupDataSet = Lista;
  f->KeyFields = QString::fromLatin1(Chave);
  f->LookupKeyFields = QString::fromLatin1(ChaveLista);
  f->LookupResultField = QString::fromLatin1(Resultado);
  return f;
}

// A transaction of its own on the connection for one copied row.
template <typename F> void EmTransacao(TDatabase* Db, F&& Trabalho)
{
  // If the caller already has a transaction open, the work joins it, and commit or rollback is
  // left to that caller.
  const bool propria = !Db->InTransaction();
  if (propria)
    Db->StartTransaction();
  try {
    Trabalho();
    if (propria)
      Db->Commit();
  } catch (...) {
    if (propria) {
      // A failing rollback is swallowed so that the exception that stopped the work is the one
      // that reaches the caller.
      try {
        Db->Rollback();
      } catch (...) {
      }
    }
    throw;
  }
}

// Each letter stands for one value of CodSistema; new formulas of these systems start with CODTIPO
// 1.
const QString kSistemasComTipo = QStringLiteral("CFHPST");

}  // namespace

// Attaches fields and event handlers to the datasets of the module. The handlers run later and
// read the current company, system and user at that moment, so changing these needs no second
// call. Each call creates the extra fields anew. Handlers that capture this need the module to be
// alive whenever the datasets fire events.
void TdmQXSData::InstalaRegrasCadastros()
{
  // Departments
  // ---------------------------------------------------------------------------
  Procura(Depto, "NOMEFILIAL", 100, LookFilial, "CODFILIAL", "CODFILIAL", "NOME");
  // The lookup module may not exist; then this field is simply not created, and code that uses it
  // must allow for its absence.
  if (dmQXSDataLkp)
    Procura(Depto, "IsAtivo", 3, dmQXSDataLkp->LookSimNao, "ATIVO", "Codigo", "Descricao");
  // The validation is tied to the field on every open, because the field is looked up in the
  // opened dataset.
  Depto->AfterOpen = [this](TDataSet* D) {
    Campo(D, "CODDEPARTAMENTO")->OnValidate = [this](TField* F) {
      // An empty result means the code has no upper level, so there is nothing to look for.
      // Otherwise the upper level must already be registered in the same company and branch, which
      // forces departments to be entered from the top down.
      const QString superior = CodigoPai(F->AsString());
      if (superior.isEmpty())
        return;
      const QString filial = Campo(Depto, "CODFILIAL")->AsString();
      if (!ExistsSQL(QStringLiteral("SELECT * FROM GDEPTO WHERE CODCOLIGADA = "
                                    ":1 AND CODFILIAL = :2 AND "
                                    "CODDEPARTAMENTO = :3"),
                     {CurrentCodColigada(), Campo(Depto, "CODFILIAL")->Value(), superior}))
        throw Exception(QStringLiteral("Código inválido, grau superior não "
                                       "cadastrado.\rFilial: %1\rDepartamento: %2")
                            .arg(filial, superior));
    };
  };
  Depto->OnNewRecord = [](TDataSet* D) { Campo(D, "ATIVO")->SetAsString(QStringLiteral("T")); };
  // One handler serves departments and cost centres. It reads the mask at each insert, so a mask
  // registered meanwhile is accepted as soon as ColigadaAtual holds it.
  const auto exigeMascara = [](TDataSet*) {
    if (ColigadaAtual.MascaraDep.trimmed().isEmpty())
      throw Exception(
          QStringLiteral("A máscara de Departamentos ainda não foi "
                         "cadastrada.\rPor favor cadastre-a no "
                         "menu Opções / Parâmetros / Globais."));
  };
  Depto->BeforeInsert = exigeMascara;
  // Throwing in a Before event stops the operation, so the row stays while lower levels exist.
  Depto->BeforeDelete = [this](TDataSet* D) {
    if (ExisteDeptoInferior(Campo(D, "CODFILIAL")->AsString(), Campo(D, "CODDEPARTAMENTO")->AsString()))
      throw Exception(
          QStringLiteral("Departamento não pode ser excluído!\rExistem "
                         "departamentos de graus inferiores."));
  };

  // Cost centres: the department insert check; a code that other codes of the
  // company begin with has lower levels and stays. New rows are numbered by the
  // shared counter "GCCUSTO".
  CCusto->BeforeInsert = exigeMascara;
  // The pattern also matches the code itself, hence the comparison with 1. With "1.01" and
  // "1.01.002" registered, deleting "1.01" counts 2 and is refused; deleting "1.01.002" counts 1
  // and goes on.
  CCusto->BeforeDelete = [](TDataSet* D) {
    const QString codigo = Campo(D, "CODCCUSTO")->AsString().trimmed();
    if (!codigo.isEmpty() &&
        ExecSQLValor(QStringLiteral("SELECT COUNT(*) FROM GCCUSTO WHERE CODCOLIGADA = :1 AND CODCCUSTO LIKE :2"),
                     {CurrentCodColigada(), codigo + QStringLiteral("%")}, 0)
                .toInt() > 1)
      throw Exception(
          QStringLiteral("Centro de Custo não pode ser excluído!\rExistem Centros de Custos de graus inferiores."));
  };
  // The number is taken at post time, so an abandoned insert uses none. An ID that is already
  // filled is kept, and a dataset without the field is left alone.
  CCusto->BeforePost = [](TDataSet* D) {
    TField* id = D->FindField(QStringLiteral("ID"));
    if (D->State() == dsInsert && id && id->IsNull())
      id->SetAsInteger(QXSAutoInc()->NextValueFor(0, QStringLiteral("QX"), QStringLiteral("GCCUSTO")));
  };

  // Masks of the current company.
  for (TQXSTable* t : {tDepPar, tCCuPar})
    t->BeforeOpen = [](TDataSet* D) {
      // The filter is built at each open, so after a change of company the table has to be
      // reopened to show the other masks.
      D->SetFilter(QStringLiteral("CODCOLIGADA = %1").arg(CurrentCodColigada()));
      D->SetFiltered(true);
    };

  // Banks
  // -----------------------------------------------------------------------------------
  Bancos->BeforePost = [](TDataSet* D) {
    // Every character of the account mask must occur in this set; an empty mask passes.
    static const QString validos = QStringLiteral("#ALQal ( ),-./:");
    for (QChar c : Campo(D, "MASCCONTA")->AsString())
      if (!validos.contains(c))
        throw Exception(QStringLiteral("Máscara de conta corrente inválida!"));
    // This copy must precede the digit check below, which in this case therefore tests the bank
    // number itself.
    if (EhPortugal())
      Campo(D, "NUMEROOFICIAL")->SetAsString(Campo(D, "NUMBANCO")->AsString());
    if (!SoDigitos(Campo(D, "NUMEROOFICIAL")->AsString()))
      throw Exception(QStringLiteral("Código Febraban inválido!"));
  };
  // the bank's services of this system and its agencies go with it, all or
  // nothing
  Bancos->AntesExcluir = [](TDataSet* D) {
    TDatabase* db = static_cast<TQXSTable*>(D)->Database();
    // The order follows the three parameters of the statements below; the agency delete takes just
    // the bank number, at index 1.
    const QVariantList chave{CurrentCodColigada(), Campo(D, "NUMBANCO")->AsString(), CodSistema};
    // This check comes before the deletes, so a bank used by another system is refused with
    // nothing removed.
    if (ExecSQLValorDB(db,
                       QStringLiteral("SELECT COUNT(*) FROM PBCOSERV WHERE CODCOLIGADA = "
                                      ":CODCOLIGADA AND NUMBANCO = "
                                      ":NUMBANCO AND APLICACAO <> :APLICACAO"),
                       chave, 0)
            .toInt() > 0)
      throw Exception(QStringLiteral("Esse banco é utilizado por outro aplicativo"));
    ExecSQLCommandDB(db,
                     QStringLiteral("DELETE FROM PBCOSERV WHERE CODCOLIGADA = "
                                    ":CODCOLIGADA AND NUMBANCO = :NUMBANCO "
                                    "AND APLICACAO = :APLICACAO"),
                     chave);
    ExecSQLCommandDB(db, QStringLiteral("DELETE FROM GAGENCIA WHERE NUMBANCO = :1"), {chave.at(1)});
  };
  // The agencies were removed by direct SQL, which an open dataset does not notice until it is
  // refreshed.
  Bancos->AfterDelete = [this](TDataSet*) {
    if (Agencias->Active())
      Agencias->Refresh();
  };

  // Agencies
  // ---------------------------------------------------------------------------------
  if (dmQXSDataLkp)
    Procura(Agencias, "DescTipoAgencia", 25, dmQXSDataLkp->TipoAgenciaLkp, "TIPOAGENCIA", "tipo", "descricao");
  Agencias->OnNewRecord = [](TDataSet* D) { Campo(D, "TIPOAGENCIA")->SetAsInteger(0); };
  // The format rules apply to new rows; an edited row leaves at the first test.
  Agencias->BeforePost = [](TDataSet* D) {
    if (D->State() != dsInsert)
      return;
    const QString agencia = Campo(D, "NUMAGENCIA")->AsString();
    if (!agencia.isEmpty() && !SoDigitos(agencia))
      throw Exception(QStringLiteral("Código da agência deve conter apenas números!"));
    // Each character is tested separately, so an empty digit passes, and X, P and S are accepted
    // in either case.
    for (QChar c : Campo(D, "DIGAG")->AsString())
      if (!(c.isDigit() && c.unicode() < 128) && !QStringLiteral("XxPpSs").contains(c))
        throw Exception(
            QStringLiteral("Dígito da agência deve conter apenas\rnúmeros ou "
                           "os caracter X, P ou S!"));
  };

  // Financial applications
  // ------------------------------------------------------------------
  qAplFin->OnNewRecord = [](TDataSet* D) {
    for (const char* n :
         {"VALORMININICIAL", "VALORMINAPLICACAO", "SALDOMINIMO", "IMPOSTOSOBRERENDIMENTO", "PERIODICIDADE", "CARENCIA"})
      Campo(D, n)->SetAsInteger(0);
    Campo(D, "TAXAFIXA")->SetAsInteger(1);
    Campo(D, "CREDITOAUTOMATICO")->SetAsInteger(1);
  };

  // Holidays
  // -----------------------------------------------------------------------------------
  Calculado(Feriados, "HORAINIC", 5);
  Calculado(Feriados, "HORATERM", 5);
  if (dmQXSDataLkp) {
    Procura(Feriados, "TipoFeriado", 40, dmQXSDataLkp->LookTipoFeriado, "TIPO", "CODCLIENTE", "DESCRICAO");
    Procura(Feriados, "IsFeriado", 3, dmQXSDataLkp->LookSimNao, "FERIADO", "Codigo", "Descricao");
  }
  Feriados->OnNewRecord = [](TDataSet* D) { Campo(D, "FERIADO")->SetAsString(QStringLiteral("T")); };
  Feriados->OnCalcFields = [](TDataSet* D) {
    // An empty time stays empty instead of showing as midnight. Both parts are padded to two
    // digits, so 8 hours and 5 minutes give "08:05", which fills the field's width of 5.
    const auto hora = [D](const char* Minutos) {
      TField* f = Campo(D, Minutos);
      return f->IsNull() ? QString()
                         : QString::asprintf("%02d:%02d", HorasDe(f->AsInteger()), MinutosDe(f->AsInteger()));
    };
    Campo(D, "HORAINIC")->SetAsString(hora("HORAINICIO"));
    Campo(D, "HORATERM")->SetAsString(hora("HORAFINAL"));
  };
  Feriados->BeforePost = [](TDataSet* D) {
    // Equal times are refused too: a start of 480 with an end of 480 fails, an end of 481 passes.
    if (Campo(D, "HORAINICIO")->AsInteger() >= Campo(D, "HORAFINAL")->AsInteger())
      throw Exception(QStringLiteral("Hora de término deve ser superior a hora de início!"));
  };
  // readers that keep a calendar's holidays read them again
  Feriados->AfterPost = [](TDataSet*) { FeriadosAlterados(); };
  // A deletion changes the calendar as much as a post does, so it also moves the version on.
  Feriados->AfterDelete = [](TDataSet*) { FeriadosAlterados(); };

  // States
  // ---------------------------------------------------------------------------------------
  Procura(Etd, "DescNacional", 15, LookEstNac, "NACIONAL", "Tipo", "Descricao");
  Procura(Etd, "DescPais", 60, LookPais, "IDPAIS", "IDPAIS", "DESCRICAO");
  Etd->OnNewRecord = [](TDataSet* D) { Campo(D, "NACIONAL")->SetAsString(QStringLiteral("S")); };
  // The mask turns what is typed into capitals and leaves room for two characters.
  Etd->AfterOpen = [](TDataSet* D) { Campo(D, "CODETD")->EditMask = QStringLiteral(">cc"); };

  // Formulas
  // ---------------------------------------------------------------------------------------
  qFormula->BeforeOpen = [this](TDataSet*) {
    qFormula->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
    qFormula->ParamByName(QStringLiteral("APLICACAO"))->SetAsString(CodSistema);
  };
  // Shared by qFormula and Formula, so a new row gets the same company, system and defaults
  // through either dataset.
  const auto novaFormula = [](TDataSet* D) {
    Campo(D, "CODCOLIGADA")->SetAsInteger(CurrentCodColigada());
    Campo(D, "APLICACAO")->SetAsString(CodSistema);
    Campo(D, "CRITICAGLOBAL")->SetAsInteger(0);
    Campo(D, "INDSELECAO")->SetAsInteger(0);
    // The length test is needed because contains looks for a substring: "FH" or an empty text
    // would otherwise match as well.
    if (CodSistema.size() == 1 && kSistemasComTipo.contains(CodSistema))
      Campo(D, "CODTIPO")->SetAsInteger(1);
  };
  qFormula->OnNewRecord = novaFormula;
  Formula->OnNewRecord = novaFormula;
  Formula->BeforePost = [this](TDataSet* D) {
    if (Campo(D, "TITULO")->AsString().trimmed().isEmpty())
      throw Exception(QStringLiteral("Digite um título para a fórmula!"));
    TField* texto = Campo(D, "TEXTO");
    // User and time are stamped on a new formula or when its text differs from the stored one;
    // changing just the title leaves the earlier stamp.
    if (D->State() == dsInsert || texto->OldValue().toString() != texto->AsString()) {
      Campo(D, "ULTALTUSUARIO")->SetAsString(UsuarioAtual.CodUsuario);
      QDateTime agora = GetServerDateTime(qFormula->Database());
      // Rebuilding the time from hour, minute and second drops the milliseconds: 10:15:30.482 is
      // stored as 10:15:30.
      agora.setTime(QTime(agora.time().hour(), agora.time().minute(), agora.time().second()));
      Campo(D, "ULTALTDATA")->SetAsDateTime(agora);
    }
  };
  // The restart is an optional hook; when none is set, saving a formula goes on without it.
  const auto reiniciaMotor = [] {
    if (ReiniciaMotorFormulas)
      ReiniciaMotorFormulas();
  };
  // qFormula holds its changes in a cache. They are applied first and then marked as done; an
  // exception while applying skips the second step.
  const auto gravaCache = [this] {
    if (qFormula->Active() && qFormula->UpdatesPending()) {
      qFormula->ApplyUpdates();
      qFormula->CommitUpdates();
    }
  };
  qFormula->AfterPost = [reiniciaMotor, gravaCache](TDataSet*) {
    reiniciaMotor();
    gravaCache();
  };
  qFormula->AfterDelete = [gravaCache](TDataSet*) { gravaCache(); };
  // Drops changes still waiting in the cache, so that a cancelled edit is not written together
  // with a later post.
  qFormula->AfterCancel = [this](TDataSet*) {
    if (qFormula->UpdatesPending())
      qFormula->CancelUpdates();
  };
  // a saved formula is written at once; a change the database refuses raises
  // its message
  Formula->AfterPost = [this, reiniciaMotor](TDataSet*) {
    ApplyClientChanges(Formula, 0);
    reiniciaMotor();
  };
  Formula->AfterDelete = [this](TDataSet*) { ApplyClientChanges(Formula, 0); };

  // Global parameters
  // -------------------------------------------------------------------------------
  Params->BeforePost = [](TDataSet* D) {
    // an empty value would switch the lockout off
    if (Campo(D, "NUMTENTLOGIN")->IsNull())
      throw Exception(QStringLiteral("O campo 'Número de tentativas de login' deve ter um valor"));
    // Zero is accepted; the test for an empty value stands before this one so that it gets its own
    // message.
    if (Campo(D, "NUMTENTLOGIN")->AsInteger() < 0)
      throw Exception(QStringLiteral("Número de tentativas de login, não pode ser inferior a zero!"));
    if (Campo(D, "TEMPOUSRBLOQ")->AsInteger() < 0)
      throw Exception(QStringLiteral("Tempo de bloqueio de usuário, não pode ser inferior a zero!"));
  };
}

// The dot before the wildcard limits the match to real lower levels: for "01" the pattern "01.%"
// finds "01.02" but not "010". An empty code returns false, since it would otherwise search for
// codes that start with a dot. Filial is converted to a number, and text that is not numeric
// becomes 0.
bool TdmQXSData::ExisteDeptoInferior(const QString& Filial, const QString& Codigo)
{
  const QString codigo = Codigo.trimmed();
  if (codigo.isEmpty())
    return false;
  return ExistsSQL(QStringLiteral("SELECT CODDEPARTAMENTO FROM GDEPTO \rWHERE CODCOLIGADA = "
                                  ":1 AND CODFILIAL = :2 AND "
                                  "CODDEPARTAMENTO LIKE :3\rORDER BY CODDEPARTAMENTO"),
                   {CurrentCodColigada(), Filial.toInt(), codigo + QStringLiteral(".%")});
}

// ---------------------------------------------------------------------------------------
// Copies into another company

void TdmQXSData::CopiaDeptos(int DeColigada, int ParaColigada, bool CopiaTodos, bool Sobrescreve)
{
  TDatabase* db = Depto->Database();
  // A company without a mask row yields an empty text, so two companies that both lack a mask
  // count as equal.
  const auto mascara = [db](int Coligada) {
    return ExecSQLValorDB(db, QStringLiteral("SELECT MASCARADEP FROM GDEPPAR WHERE CODCOLIGADA = :1"), {Coligada},
                          QString())
        .toString()
        .trimmed();
  };
  // Department codes are built by the mask, so they fit the other company only if both masks
  // agree. This is checked before any row is copied.
  if (mascara(ParaColigada) != mascara(DeColigada))
    throw Exception(QStringLiteral("As máscaras de Departamentos das coligadas "
                                   "%1 e %2 são diferentes .")
                        .arg(DeColigada)
                        .arg(ParaColigada));
  TQXSCopyRecord copia(Depto, QStringLiteral("CODCOLIGADA;CODFILIAL;CODDEPARTAMENTO"), QStringLiteral("GDEPTO"), db);
  // Each row has its own transaction, so a failed row is undone alone and rows copied earlier
  // stay. Errors of type Exception go to ReportaErroCopia; others leave the lambda.
  const auto copiaLinha = [&] {
    try {
      EmTransacao(db, [&] { copia.CopyInto(QStringLiteral("CODCOLIGADA"), {ParaColigada}, Sobrescreve); });
    } catch (const Exception& e) {
      ReportaErroCopia(e, true);
    }
  };
  if (CopiaTodos) {
    // Filter, filter state and position are remembered because the loop moves the dataset through
    // its rows.
    const QString filtro = Depto->Filter();
    const bool filtrado = Depto->Filtered();
    const TBookmark marca = Depto->GetBookmark();
    // Keeps bound controls from following every step of the loop. Each way out has to enable them
    // again, hence the catch that rethrows.
    Depto->DisableControls();
    try {
      for (Depto->First(); !Depto->Eof(); Depto->Next())
        copiaLinha();
    } catch (...) {
      Depto->EnableControls();
      throw;
    }
    // The filter comes back before the bookmark, so the jump happens in the same set of rows in
    // which the bookmark was taken.
    Depto->SetFilter(filtro);
    Depto->SetFiltered(filtrado);
    if (Depto->BookmarkValid(marca))
      Depto->GotoBookmark(marca);
    Depto->EnableControls();
    return;
  }
  // Copying one department needs its upper level in the target company, in the same branch.
  // Copying "01.02" is refused while "01" is absent there.
  const QString codigo = Campo(Depto, "CODDEPARTAMENTO")->AsString();
  const QString superior = CodigoPai(codigo);
  if (!superior.isEmpty() && !ExistsSQLDB(db,
                                          QStringLiteral("SELECT 1 FROM GDEPTO WHERE CODCOLIGADA = :1 AND "
                                                         "CODFILIAL = :2 AND "
                                                         "CODDEPARTAMENTO = :3"),
                                          {ParaColigada, Campo(Depto, "CODFILIAL")->Value(), superior}))
    throw Exception(
        QStringLiteral("O Depto %1 não tem seu grau superior cadastrado na Coligada %2.").arg(codigo).arg(ParaColigada));
  copiaLinha();
}

// Works like the department copy, with one transaction per row, but there is no mask or upper
// level to compare. Existing formulas in the target are handled according to Sobrescreve.
void TdmQXSData::CopiaFormulas(int DeColigada, int ParaColigada, bool CopiaTodos, bool Sobrescreve)
{
  // The source is whatever Formula has loaded, so the caller must have the right company's rows
  // open.
  Q_UNUSED(DeColigada);
  TDatabase* db = qFormula->Database();
  TQXSCopyRecord copia(Formula, QStringLiteral("CODCOLIGADA;APLICACAO;CODIGO"), QStringLiteral("GFORMULA"), db);
  const auto copiaLinha = [&] {
    try {
      EmTransacao(db, [&] { copia.CopyInto(QStringLiteral("CODCOLIGADA"), {ParaColigada}, Sobrescreve); });
    } catch (const Exception& e) {
      ReportaErroCopia(e, false);
    }
  };
  if (!CopiaTodos) {
    copiaLinha();
    return;
  }
  // Position and controls are restored after the loop, so the user returns to the formula selected
  // before, if its bookmark is still valid.
  const TBookmark marca = Formula->GetBookmark();
  Formula->DisableControls();
  try {
    for (Formula->First(); !Formula->Eof(); Formula->Next())
      copiaLinha();
  } catch (...) {
    Formula->EnableControls();
    throw;
  }
  if (Formula->BookmarkValid(marca))
    Formula->GotoBookmark(marca);
  Formula->EnableControls();
}

namespace {
// Counts changes to the holidays since the program started. It is atomic, so threads can read and
// raise it without a lock.
std::atomic<quint64> gVersaoFeriados{0};
}

// A reader keeps this number next to its holidays and loads them again when a later call returns a
// different one.
quint64 VersaoFeriados() { return gVersaoFeriados.load(std::memory_order_relaxed); }

// Relaxed order is enough for counting: no increment is lost, but the call does not make other
// data visible to another thread.
void FeriadosAlterados() { gVersaoFeriados.fetch_add(1, std::memory_order_relaxed); }

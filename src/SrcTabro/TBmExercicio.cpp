/*
 * Keeps the fiscal years of the operation natures and protects the data that depends on them.
 * Posts and deletes on QExercicio first go to its cache of updates; BeforePost checks the dates
 * and asks about a changed mask, and AfterPost writes the cache in a transaction. If the user
 * agreed, the nature codes are rewritten for the new mask in that same transaction, so an error or
 * a cancel takes back both. Moving a date inward or deleting a year is refused while fiscal
 * entries, periods or movements fall in the stretch that would be lost. After each save or delete
 * the list is read again through Reabre.
 */
#include "TBmExercicio.h"
#include "QXSApplication.h"
#include "QXSAutoInc.h"
#include "QXSBDE.h"
#include "QXSError.h"
#include "QXSMask.h"
#include "QXSProgress.h"
#include "TBExercicioNatureza.h"
#include "TBUtil.h"
#include "core/Exception.h"
#include "db/TClientDataSet.h"
#include "db/TDatabase.h"
#include "db/TField.h"
#include "db/TParams.h"
#include "db/TUpdateSQL.h"
#include "ui/Dialogs.h"
#include <QtCore/QDateTime>
#include <QtCore/QStringList>
#include <memory>

TdmExercicio* dmExercicio = nullptr;

namespace {

// One planned rename, worked out in full before the first UPDATE. Anterior equals Novo when the
// code stays as it is.
struct TRecodificacao {
  int IdNat;
  QString Anterior, Novo;
};

QVariant ExercicioData(const QDate& Data) { return QDateTime(Data, QTime(0, 0)); }

// The condition of one interval form on a date column.
QString ExercicioIntervalo(const QString& ColunaInicio, const QString& ColunaFim, bool InicioMovido, bool FimMovido)
{
  // The limits describe the stretch the year gives up. When the start moves from 01/01 to 01/03,
  // dates from 01/01 up to but not including 01/03 are looked for, because 01/03 still belongs to
  // the year.
  if (InicioMovido)
    return QStringLiteral(" AND %1 >= :DATAINICIAL AND %2 < :DATAFINAL ").arg(ColunaInicio, ColunaFim);
  // When the end moves from 31/12 back to 30/11, the search takes dates after 30/11 up to 31/12,
  // since 30/11 stays inside.
  if (FimMovido)
    return QStringLiteral(" AND %1 > :DATAINICIAL AND %2 <= :DATAFINAL ").arg(ColunaInicio, ColunaFim);
  // With neither end moved both limits count; this form covers the whole year and is the one used
  // before a delete.
  return QStringLiteral(" AND %1 >= :DATAINICIAL AND %2 <= :DATAFINAL ").arg(ColunaInicio, ColunaFim);
}

// The characters of level Nivel (from 1) of a code, separators dropped.
QString ExercicioNivel(const QString& Codigo, int Nivel)
{
  return RemoveSeparadoresMascara(TextoDoNivel(Codigo, Nivel));
}

}  // namespace

// Carries a code from the old mask to the new one by its depth. A code with all levels gets the
// extra digits as zeros in front of its last level: from "#.###.##" to "#.###.###", "1.101.02" is
// taken apart into 1, 101 and 02, becomes "1101002" and is masked as "1.101.002". The result can
// be empty, and the caller then keeps the old code.
QString RecodificaCodigoNatureza(const QString& CodNat, const QString& MascaraAnterior, const QString& MascaraNova)
{
  const QString ajustado = AplicaMascara(CodNat, MascaraAnterior);
  // A code the old mask cannot format is used as it stands.
  const QString codigo = ajustado.isEmpty() ? CodNat : ajustado;
  const int niveis = ContaNiveisMascara(codigo);
  const int digitosAnterior = ContaDigitosMascara(MascaraAnterior);
  const int digitosNova = ContaDigitosMascara(MascaraNova);
  QString novo;
  if (niveis == ContaNiveisMascara(MascaraAnterior)) {
    for (int n = 1; n < niveis; ++n)
      novo += ExercicioNivel(codigo, n);
    // Zeros are added only when the new mask has more digits. With the same number or fewer the
    // levels are simply joined, and the new mask divides them again.
    if (digitosNova > digitosAnterior)
      novo += QString(digitosNova - digitosAnterior, u'0');
    novo += ExercicioNivel(codigo, niveis);
  } else if (niveis <= 1) {
    novo = codigo;
  } else {
    // A code that stops between the first and the last level is brought to the length the new mask
    // gives it. leftJustified fills on the right and, because of its last argument, also cuts: for
    // a length of 4, "110" becomes "1100" and "11012" becomes "1101".
    const int tamanho = RemoveSeparadoresMascara(AplicaMascara(codigo, MascaraNova)).size();
    novo = RemoveSeparadoresMascara(codigo).leftJustified(tamanho, u'0', true);
  }
  return AplicaMascara(novo, MascaraNova);
}

TdmExercicio::TdmExercicio(QObject* Owner) : TDataModule(Owner)
{
  SetName(QStringLiteral("dmExercicio"));
  QExercicio = new TQXSQuery(this);
  QExercicio->SetName(QStringLiteral("QExercicio"));
  QExercicio->DatabaseName = DefaultDatabaseName;
  // global years have no branch: they are listed under branch 0
  QExercicio->SetSQLText(
      QStringLiteral("SELECT E.CODCOLIGADA, E.ID_EXERCICIO, E.DESCRICAO, E.DATAINICIAL, E.DATAFINAL, E.CODFILIAL, "
                     "E.MASCARATABELANAT FROM DEXERCICIONATUREZA E WHERE E.CODCOLIGADA = :CODCOLIGADA AND "
                     "COALESCE(E.CODFILIAL, 0) = :CODFILIAL ORDER BY E.DATAINICIAL"));
  QExercicio->RequestLive = true;
  QExercicio->UpdateMode = upWhereKeyOnly;
  // With cached updates a Post or Delete changes only the local cache. The database is written by
  // ApplyUpdates, inside the transactions of AtualizaListaExercicios and QExercicioAfterDelete,
  // which is why a failed save can be kept for another try.
  QExercicio->SetCachedUpdates(true);
  uExercicio = new TUpdateSQL(this);
  uExercicio->setObjectName(QStringLiteral("uExercicio"));
  uExercicio->InsertSQL = {QStringLiteral(
      "INSERT INTO DEXERCICIONATUREZA (CODCOLIGADA, ID_EXERCICIO, DESCRICAO, DATAINICIAL, DATAFINAL, CODFILIAL, "
      "MASCARATABELANAT) VALUES (:CODCOLIGADA, :ID_EXERCICIO, :DESCRICAO, :DATAINICIAL, :DATAFINAL, :CODFILIAL, "
      ":MASCARATABELANAT)")};
  // The OLD_ parameters carry the key as it was read, so the row is found by its stored identity
  // and not by the edited values.
  uExercicio->ModifySQL = {QStringLiteral(
      "UPDATE DEXERCICIONATUREZA SET DESCRICAO = :DESCRICAO, DATAINICIAL = :DATAINICIAL, DATAFINAL = :DATAFINAL, "
      "CODFILIAL = :CODFILIAL, MASCARATABELANAT = :MASCARATABELANAT WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND "
      "ID_EXERCICIO = :OLD_ID_EXERCICIO")};
  uExercicio->DeleteSQL = {QStringLiteral(
      "DELETE FROM DEXERCICIONATUREZA WHERE CODCOLIGADA = :OLD_CODCOLIGADA AND ID_EXERCICIO = :OLD_ID_EXERCICIO")};
  QExercicio->SetUpdateObject(uExercicio);
  QExercicio->BeforeOpen = [this](TDataSet*) { QExercicioBeforeOpen(); };
  // Labels and field handlers are set again at each open, since SelecionaFilial and Reabre close
  // and reopen the query. The handlers take no this: they go through dmExercicio and do nothing
  // once it is null.
  QExercicio->AfterOpen = [](TDataSet* D) {
    const char* rotulos[][2] = {{"CODCOLIGADA", "Coligada"}, {"ID_EXERCICIO", "Identificador Exercício"},
                                {"DESCRICAO", "Descrição"},  {"DATAINICIAL", "Data Inicial"},
                                {"DATAFINAL", "Data Final"}, {"MASCARATABELANAT", "Máscara Tabela de Natureza"}};
    for (const auto& r : rotulos)
      D->FieldByName(QString::fromLatin1(r[0]))->DisplayLabel = QString::fromUtf8(r[1]);
    D->FieldByName(QStringLiteral("DATAINICIAL"))->OnChange = [](TField* F) {
      if (dmExercicio)
        dmExercicio->QExercicioDataChange(F, true);
    };
    D->FieldByName(QStringLiteral("DATAFINAL"))->OnChange = [](TField* F) {
      if (dmExercicio)
        dmExercicio->QExercicioDataChange(F, false);
    };
    D->FieldByName(QStringLiteral("MASCARATABELANAT"))->OnValidate = [](TField* F) {
      if (F->IsNull() || F->AsString().trimmed().isEmpty())
        throw Exception(F->DisplayName() + QStringLiteral(" nulo inválido!"));
      // Separators count towards the limit: "#.###.##" has 8 characters, though only 6 of them are
      // digits.
      if (F->AsString().size() > 18)
        throw Exception(QStringLiteral("\"18\" é o tamanho máximo permitido para a máscara da Natureza de Operação!"));
    };
  };
  // Only a warning: nothing is thrown here, so the insert goes on once the message is closed.
  QExercicio->BeforeInsert = [](TDataSet*) {
    ShowMessage(QStringLiteral(
        " ATENÇÃO: Certifique-se da real necessidade de se incluir um novo Exercício!\r Exercícios devem ser "
        "criados quando torna-se necessário uma reestruturação \r no cadastro de Naturezas de Operação.\r Caso "
        "contrário, basta extender a data Final do Exercício vigente.\r Ao definir um novo Exercício, novas "
        "Naturezas de Operação devem ser definidas."));
  };
  // Order matters among these events: BeforePost leaves its decision in FAjustaNaturezas and the
  // old mask in FMascaraAnterior, and AfterPost uses both.
  QExercicio->OnNewRecord = [this](TDataSet* D) { QExercicioNewRecord(D); };
  QExercicio->BeforePost = [this](TDataSet* D) { QExercicioBeforePost(D); };
  QExercicio->AfterPost = [this](TDataSet*) { AtualizaListaExercicios(); };
  QExercicio->AfterCancel = [this](TDataSet*) { QExercicioAfterCancel(); };
  QExercicio->BeforeDelete = [this](TDataSet* D) { QExercicioBeforeDelete(D); };
  QExercicio->AfterDelete = [this](TDataSet*) { QExercicioAfterDelete(); };
  QExercicio->OnUpdateError = [this](TDataSet*, EDatabaseError& E, TUpdateKind, TUpdateAction& Action) {
    QExercicioUpdateError(E, Action);
  };

  wFilial = new TClientDataSet(this);
  wFilial->setObjectName(QStringLiteral("wFilial"));
  wFilial->FieldDefs()->Add(QStringLiteral("CODFILIAL"), ftInteger, 0);
  wFilial->CreateDataSet();
  QFilial = new TQXSQuery(this);
  QFilial->SetName(QStringLiteral("QFilial"));
  QFilial->DatabaseName = DefaultDatabaseName;
  QFilial->SetSQLText(
      QStringLiteral("SELECT CODCOLIGADA, CODFILIAL, NOMEFANTASIA, NOME, ESTADO FROM GFILIAL WHERE "
                     "CODCOLIGADA = :CODCOLIGADA ORDER BY CODFILIAL"));
  QFilial->BeforeOpen = [this](TDataSet*) {
    QFilial->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  };
  dmExercicio = this;
}

TdmExercicio::~TdmExercicio()
{
  // The global is cleared only if it still points to this instance, so destroying an older module
  // does not drop a newer one.
  if (dmExercicio == this)
    dmExercicio = nullptr;
}

bool TdmExercicio::Global() const { return NaturezaGlobal(CurrentCodColigada()); }

void TdmExercicio::SelecionaFilial(int CodFilial)
{
  // Closed first, because the branch is turned into a query parameter in BeforeOpen and takes
  // effect only at the next open. The current year is noted here as well, for
  // QExercicioBeforeDelete to compare with.
  QExercicio->Close();
  FFilialSelecionada = CodFilial;
  FExercicioCorrente = ExercicioNatureza()->GetIdExercicio(Global() ? 0 : CodFilial);
  QExercicio->Open();
}

void TdmExercicio::QExercicioBeforeOpen()
{
  QExercicio->ParamByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  // Zero matches the COALESCE in the query, so with global natures the years stored without a
  // branch are listed.
  QExercicio->ParamByName(QStringLiteral("CODFILIAL"))->SetAsInteger(Global() ? 0 : FFilialSelecionada);
}

void TdmExercicio::QExercicioNewRecord(TDataSet* D)
{
  D->FieldByName(QStringLiteral("CODCOLIGADA"))->SetAsInteger(CurrentCodColigada());
  D->FieldByName(QStringLiteral("ID_EXERCICIO"))
      ->SetAsInteger(QXSAutoInc()->NextValueFor(0, QStringLiteral("D"), QStringLiteral("IDEXERCICIO")));
  D->FieldByName(QStringLiteral("MASCARATABELANAT"))->SetAsString(QStringLiteral("#.###.##"));
  // In global use CODFILIAL stays null, and the list then shows the year under branch 0.
  if (!Global())
    D->FieldByName(QStringLiteral("CODFILIAL"))->SetAsInteger(FFilialSelecionada);
}

// Nulls are refused first, since the comparison and the overlap check need both dates. A year that
// starts and ends on the same day is accepted. Each of the date checks moves the focus to its
// field before it throws, and any exception from here stops the post.
void TdmExercicio::ValidaExercicio(TDataSet* D)
{
  TField* inicio = D->FieldByName(QStringLiteral("DATAINICIAL"));
  TField* fim = D->FieldByName(QStringLiteral("DATAFINAL"));
  if (inicio->IsNull()) {
    inicio->FocusControl();
    throw Exception(QStringLiteral("Data Inicial Nula Inválida!"));
  }
  if (fim->IsNull()) {
    fim->FocusControl();
    throw Exception(QStringLiteral("Data Final Nula Inválida!"));
  }
  if (inicio->AsDateTime().date() > fim->AsDateTime().date()) {
    inicio->FocusControl();
    throw Exception(QStringLiteral("Data Inicial deve ser inferior da Data Final!"));
  }
  TField* filial = D->FieldByName(QStringLiteral("CODFILIAL"));
  if (ExisteSobreposicaoExercicio(D->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(),
                                  filial->IsNull() ? 0 : filial->AsInteger(),
                                  D->FieldByName(QStringLiteral("ID_EXERCICIO"))->AsInteger(),
                                  inicio->AsDateTime().date(), fim->AsDateTime().date()))
    throw Exception(QStringLiteral("Intervalo de Datas dentro do Intervalo de Datas de Outro Exercício!"));
}

void TdmExercicio::QExercicioBeforePost(TDataSet* D)
{
  ValidaExercicio(D);
  // Cleared before the early return, so that an answer given for an earlier post cannot reach this
  // one. A new year returns at that point, as it has no earlier mask to adjust from.
  FAjustaNaturezas = false;
  if (D->State() != dsEdit)
    return;
  // The stored mask is kept now because ReestruturaNaturezas needs it after the post, to read the
  // existing codes.
  FMascaraAnterior = D->FieldByName(QStringLiteral("MASCARATABELANAT"))->OldValue().toString();
  ConfirmaAlteracaoMascara();
}

void TdmExercicio::ConfirmaAlteracaoMascara()
{
  FAjustaNaturezas = false;
  const QString nova = QExercicio->FieldByName(QStringLiteral("MASCARATABELANAT"))->AsString();
  if (nova == FMascaraAnterior)
    return;
  const bool global = Global();
  // Lengths are compared without separators. Going from "#.###.##" (6) to "#.###.#" (5) is refused
  // as soon as one nature exists in the same scope, while "##.##.##" (6) passes on to the
  // questions.
  if (RemoveSeparadoresMascara(nova).size() < RemoveSeparadoresMascara(FMascaraAnterior).size()) {
    QString sql = QStringLiteral("SELECT 1 FROM DNATUREZA WHERE CODCOLIGADA = :1 AND ID_EXERCICIO = :2");
    QVariantList valores{CurrentCodColigada(), QExercicio->FieldByName(QStringLiteral("ID_EXERCICIO"))->AsInteger()};
    if (global) {
      sql += QStringLiteral(" AND CODFILIAL IS NULL");
    } else {
      sql += QStringLiteral(" AND CODFILIAL = :3");
      valores << FFilialSelecionada;
    }
    if (ExistsSQL(sql, valores))
      throw Exception(QStringLiteral("   Tamanho da máscara da Natureza menor que o tamanho da máscara anterior.   "
                                     "\r\r   Essa alteração só poderá ser feita se nenhuma Natureza estiver "
                                     "cadastrada\r   na ") +
                      (global ? QStringLiteral("Coligada corrente. ") : QStringLiteral("Filial corrente. ")));
  }
  // Answering yes to the backup ends the save: the exception leaves the record unposted, and the
  // user can post again afterwards.
  if (MessageDlg(QStringLiteral("   Tamanho da máscara da Natureza diferente do tamanho da máscara anterior.   "
                                "\r\r   Essa alteração pode gerar inconsistências na Base de Dados.   \r\r   "
                                "ATENÇÃO !!! Deseja fazer um BACKUP antes de efetuar essa alteração ?  "),
                 mtConfirmation, mbYes | mbNo) == mrYes)
    throw Exception(QStringLiteral("Alterações não foram gravadas ..."));
  // Answering no here still saves the new mask; the nature codes are then left as they are.
  FAjustaNaturezas =
      MessageDlg(QStringLiteral(" O QX Tabro, após a Alteração da máscara da Natureza de Operação procura \r "
                                "ajustar o cadastro. Pode acontecer do resultado não ser o esperado pelo usuário. "
                                "\r DESEJA QUE O SISTEMA AJUSTE O CADASTRO DA NATUREZA DE OPERAÇÃO "
                                "AUTOMATICAMENTE?"),
                 mtConfirmation, mbYes | mbNo) == mrYes;
}

void TdmExercicio::AtualizaListaExercicios()
{
  // The key is copied out first because Reabre closes the query and needs it to find the row
  // again. The adjustment flag is read and cleared at once, so a failed save does not leave it
  // set.
  const int coligada = QExercicio->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
  const int exercicio = QExercicio->FieldByName(QStringLiteral("ID_EXERCICIO"))->AsInteger();
  const bool ajusta = FAjustaNaturezas;
  FAjustaNaturezas = false;
  FUltimoErro.clear();
  TDatabase* db = QExercicio->Database();
  QExercicio->DisableControls();
  try {
    db->StartTransaction();
    // A rejected row reaches QExercicioUpdateError from inside this call, and its text is left in
    // FUltimoErro for the handler below.
    QExercicio->ApplyUpdates();
    // the mask and the codes under it change together or not at all
    if (ajusta)
      ReestruturaNaturezas();
    db->Commit();
  } catch (const Exception& e) {
    // StartTransaction itself may have failed, in which case there is nothing to roll back.
    if (db->InTransaction())
      db->Rollback();
    QExercicio->EnableControls();
    // An EAbort means the user has already been told, so it adds no message. Otherwise the text
    // from the update error comes first, then the exception's own, with a heading when the codes
    // were being adjusted.
    const bool silencioso = dynamic_cast<const EAbort*>(&e) != nullptr;
    QString texto = FUltimoErro;
    if (texto.isEmpty() && !silencioso)
      texto = ajusta ? QStringLiteral("Ocorreram erros durante a atualização dos códigos da Natureza de Operação\r\r") +
                           e.Message()
                     : e.Message();
    if (!texto.isEmpty())
      ShowMessage(texto);
    // the change stays pending and the record in edit, for the user to mend or undo
    QExercicio->Edit();
    TField* mascara = QExercicio->FieldByName(QStringLiteral("MASCARATABELANAT"));
    // Setting the mask to its own value makes the record count as modified, so that the next post
    // runs the whole path again.
    mascara->SetValue(mascara->Value());
    Abort();
  }
  // The cache is emptied only after the database commit; until then it still holds the change for
  // the branch above.
  QExercicio->CommitUpdates();
  QExercicio->EnableControls();
  Reabre(coligada, exercicio);
}

// FReabrindo is raised for the whole close and open so that QExercicioAfterCancel does not discard
// updates on the way, and it is lowered on an exception too. After a delete IdExercicio is 0; when
// no row matches, the cursor stays where Open put it.
void TdmExercicio::Reabre(int CodColigada, int IdExercicio)
{
  FReabrindo = true;
  try {
    QExercicio->Close();
    QExercicio->Open();
    QExercicio->Locate(QStringLiteral("CODCOLIGADA;ID_EXERCICIO"), QVariantList{CodColigada, IdExercicio});
  } catch (...) {
    FReabrindo = false;
    throw;
  }
  FReabrindo = false;
}

// Valores is filled in the order in which the placeholders appear in the text. The company and the
// year must stay its first two entries, because the callers read them back by position.
QString TdmExercicio::CursorNaturezas(QVariantList& Valores) const
{
  QString sql = QStringLiteral(
      " SELECT IDNAT, CODNAT, CODCOLIGADA, TIPOMOVIMENTO, ORIGEMDESTINO,  CODFILIAL FROM DNATUREZA WHERE CODCOLIGADA = "
      ":CODCOLIGADA AND ID_EXERCICIO = :ID_EXERCICIO");
  Valores = {QExercicio->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(),
             QExercicio->FieldByName(QStringLiteral("ID_EXERCICIO"))->AsInteger()};
  if (Global()) {
    sql += QStringLiteral(" AND CODFILIAL IS NULL ");
  } else {
    sql += QStringLiteral(" AND CODFILIAL = :CODFILIAL");
    Valores << FFilialSelecionada;
  }
  return sql + QStringLiteral(" ORDER BY CODNAT");
}

// Runs inside the transaction opened by AtualizaListaExercicios and must not open or commit one
// itself. Anything thrown from here makes that method roll back the mask together with the codes
// already written.
void TdmExercicio::ReestruturaNaturezas()
{
  const QString nova = QExercicio->FieldByName(QStringLiteral("MASCARATABELANAT"))->AsString();
  if (nova == FMascaraAnterior)
    return;
  // the new codes, checked among themselves and against the codes kept, before anything is written
  QVariantList valores;
  const auto cursor = OpenSQLQuery(CursorNaturezas(valores), valores);
  QList<TRecodificacao> plano;
  // Maps each new code to the old code that claims it. Unchanged codes are entered too, so a
  // renamed nature cannot take the code of one that stays. When a shorter last level makes two
  // codes fall together, the second finds the first here and the change stops before any UPDATE.
  QHash<QString, QString> donos;
  for (; !cursor->Eof(); cursor->Next()) {
    const QString codigo = cursor->FieldByName(QStringLiteral("CODNAT"))->AsString();
    const QString novo = RecodificaCodigoNatureza(codigo, FMascaraAnterior, nova);
    const QString final = novo.isEmpty() ? codigo : novo;
    if (donos.contains(final)) {
      const QString outro = donos.value(final);
      throw Exception(QStringLiteral("As Naturezas de Operação %1 e %2 ficariam com o mesmo código %3 na nova "
                                     "máscara.\rA máscara e as Naturezas não foram alteradas.")
                          .arg(std::min(outro, codigo), std::max(outro, codigo), final));
    }
    donos.insert(final, codigo);
    plano << TRecodificacao{cursor->FieldByName(QStringLiteral("IDNAT"))->AsInteger(), codigo, final};
  }
  const int coligada = valores.at(0).toInt(), exercicio = valores.at(1).toInt();
  TQXSProgress progresso;
  progresso.SetCaption(QStringLiteral("Atualização Cadastro de Naturezas ... "));
  progresso.CanCancel = true;
  bool cancelado = false, falhou = false;
  // The lambda works on locals by reference, which holds because Execute is called below while
  // they are still alive. The flags record why the work stopped, and each exception is thrown on
  // so that the progress window sees it as well.
  progresso.OnExecute = [&](QObject*) {
    try {
      progresso.SetMax(std::max<int>(1, int(plano.size())));
      // through a code of its own first, so that a code taken over from another nature is free when written
      const QString comando = QStringLiteral(
          "UPDATE DNATUREZA SET CODNAT = :1 WHERE CODCOLIGADA = :2 AND IDNAT = :3 AND ID_EXERCICIO = :4");
      // The nature with IDNAT 57 is held as "~57" between the two passes. IDNAT tells the natures
      // apart, so these interim codes cannot meet each other. Without this pass, moving A to the
      // code of B before B has moved would give two natures the same code for a moment.
      for (const TRecodificacao& r : plano)
        if (r.Novo != r.Anterior)
          ExecSQLCommand(comando, {QStringLiteral("~%1").arg(r.IdNat), coligada, r.IdNat, exercicio});
      for (const TRecodificacao& r : plano) {
        if (r.Novo != r.Anterior)
          ExecSQLCommand(comando, {r.Novo, coligada, r.IdNat, exercicio});
        progresso.SetPosition(1);
      }
      // Comes after the renames, because parents are derived from the new codes.
      RemontaNaturezasSinteticas(&progresso);
    } catch (const EAbortProgress&) {
      cancelado = true;
      throw;
    } catch (...) {
      falhou = true;
      throw;
    }
  };
  if (progresso.Execute() && !cancelado && !falhou)
    return;
  // A cancel carries a message, which AtualizaListaExercicios shows. The Abort below is silent
  // there, so a failure is not reported twice.
  if (cancelado)
    throw Exception(QStringLiteral("Processo interrompido pelo usuário"));
  // the failure was shown by the progress window
  Abort();
}

// Makes sure that each code of full depth has its direct parent. With "#.###.##", "1.101.02" calls
// for "1.101", while "1.101" itself has only two levels and is passed over. The natures are read
// afresh, since the codes have just been rewritten.
void TdmExercicio::RemontaNaturezasSinteticas(TQXSProgress* Progresso)
{
  QVariantList valores;
  const auto cursor = OpenSQLQuery(CursorNaturezas(valores), valores);
  // The first pass only counts rows for the progress limit; First() then rewinds the same cursor
  // for the real work.
  int linhas = 0;
  for (; !cursor->Eof(); cursor->Next())
    ++linhas;
  Progresso->SetCaption(QStringLiteral("Remontando Naturezas Sintéticas ... "));
  Progresso->SetMax(linhas);
  const QString mascara = QExercicio->FieldByName(QStringLiteral("MASCARATABELANAT"))->AsString();
  const int coligada = valores.at(0).toInt(), exercicio = valores.at(1).toInt();
  for (cursor->First(); !cursor->Eof(); cursor->Next()) {
    Progresso->SetPosition(1);
    const QString codigo = cursor->FieldByName(QStringLiteral("CODNAT"))->AsString();
    if (ContaNiveisMascara(codigo) != ContaNiveisMascara(mascara))
      continue;
    const QString pai = CodigoPai(codigo);
    if (pai.isEmpty())
      continue;
    TField* filial = cursor->FieldByName(QStringLiteral("CODFILIAL"));
    // The parent must exist in the same scope as the child: among the global natures when the
    // branch is null or not above zero, otherwise in that very branch. The question is put to the
    // database for each child, so a parent inserted for one child is found by the next.
    const bool existe = filial->IsNull() || filial->AsInteger() <= 0
                            ? ExisteNaturezaGlobalExercicio(coligada, exercicio, pai)
                            : ExistsSQL(QStringLiteral("SELECT 1 FROM DNATUREZA WHERE CODCOLIGADA = :1 AND "
                                                       "ID_EXERCICIO = :2 AND CODNAT = :3 AND CODFILIAL = :4"),
                                        {coligada, exercicio, pai, filial->AsInteger()});
    if (!existe)
      IncluiNaturezaSintetica(cursor.get(), pai);
  }
}

// The new parent takes its movement type and its origin or destination from the child that called
// for it, and the remaining columns get fixed values. A branch below 1 is written as null, passed
// as an integer variant without a value so that the parameter keeps its type.
void TdmExercicio::IncluiNaturezaSintetica(TDataSet* Filha, const QString& Pai)
{
  const int coligada = Filha->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
  TField* filial = Filha->FieldByName(QStringLiteral("CODFILIAL"));
  ExecSQLCommand(
      QStringLiteral("INSERT INTO DNATUREZA (CODCOLIGADA, IDNAT, CODNAT, FLAGEST, FLAGCF, ID_EXERCICIO, FLAGPRD, NOME, "
                     "TIPOMOVIMENTO, ORIGEMDESTINO, FISCAL, CREDPRESUMIDO, CONTROLAFECHAMENTO, FECHAMENTOST, "
                     "CODFILIAL) VALUES (:1, :2, :3, 'N', 'N', :4, 'N', 'Natureza incluída pela alteração da "
                     "Máscara', :5, :6, 1, 0, 0, 0, :7)"),
      {coligada, QXSAutoInc()->NextValueFor(coligada, QStringLiteral("T"), QStringLiteral("IDNAT")), Pai,
       QExercicio->FieldByName(QStringLiteral("ID_EXERCICIO"))->AsInteger(),
       Filha->FieldByName(QStringLiteral("TIPOMOVIMENTO"))->Value(),
       Filha->FieldByName(QStringLiteral("ORIGEMDESTINO"))->Value(),
       !filial->IsNull() && filial->AsInteger() >= 1 ? filial->Value() : QVariant(QMetaType(QMetaType::Int))});
}

bool TdmExercicio::ContaLancamentosFiscais(int CodColigada, int IdExercicio, const QDate& Inicio, const QDate& Fim,
                                           bool InicioMovido, bool FimMovido)
{
  // Without the table there can be no entries, and the SELECT would fail, so the answer is false.
  if (!ExisteTabela(QExercicio->Database(), QStringLiteral("DLAF")))
    return false;
  // The values are given by position and must follow the order of the placeholders: company, year,
  // then the two dates added by ExercicioIntervalo. Zero is the fallback result, which reads as
  // "none found".
  return ExecSQLValor(QStringLiteral("SELECT COUNT(IDLAF) TOTAL FROM DLAF L, DNATUREZA N WHERE L.CODCOLIGADA = "
                                     ":CODCOLIGADA AND N.CODCOLIGADA = L.CODCOLIGADA AND N.IDNAT = L.IDNAT AND "
                                     "N.ID_EXERCICIO = :IDEXERCICIO") +
                          ExercicioIntervalo(QStringLiteral("L.DATALF"), QStringLiteral("L.DATALF"), InicioMovido,
                                             FimMovido),
                      {CodColigada, IdExercicio, ExercicioData(Inicio), ExercicioData(Fim)}, 0)
             .toInt() > 0;
}

bool TdmExercicio::ContaPeriodos(int CodColigada, const QDate& Inicio, const QDate& Fim, bool InicioMovido,
                                 bool FimMovido)
{
  if (!ExisteTabela(QExercicio->Database(), QStringLiteral("DPERIODO")))
    return false;
  // Periods are looked up by company and dates alone, with no tie to a year. Start and end are
  // separate columns here, so a period counts when it lies wholly inside the stretch.
  return ExecSQLValor(QStringLiteral("SELECT COUNT(IDPER) TOTAL FROM DPERIODO P WHERE P.CODCOLIGADA = :CODCOLIGADA") +
                          ExercicioIntervalo(QStringLiteral("P.CODPER"), QStringLiteral("P.FIMPER"), InicioMovido,
                                             FimMovido),
                      {CodColigada, ExercicioData(Inicio), ExercicioData(Fim)}, 0)
             .toInt() > 0;
}

bool TdmExercicio::ContaMovimentos(int CodColigada, int IdExercicio, const QDate& Inicio, const QDate& Fim,
                                   bool InicioMovido, bool FimMovido)
{
  // Counts only movements whose type has EDICAONATUREZA 'E' or 'M' and a CODTDO, and which have
  // neither CODLAFE nor CODLAF filled. A movement with either of those two set does not hold back
  // the date through this check.
  return ExecSQLValor(
             QStringLiteral("SELECT COUNT(M.IDMOV) VALOR FROM TMOV M, TTMV T, TTMVEXT X, DNATUREZA N WHERE "
                            "M.CODCOLIGADA = :CODCOLIGADA AND T.CODCOLIGADA = M.CODCOLIGADA AND T.CODTMV = M.CODTMV "
                            "AND X.CODCOLIGADA = M.CODCOLIGADA AND X.CODTMV = M.CODTMV AND N.CODCOLIGADA = "
                            "M.CODCOLIGADA AND N.IDNAT = M.IDNAT AND N.ID_EXERCICIO = :IDEXERCICIO") +
                 ExercicioIntervalo(QStringLiteral("M.DATAMOVIMENTO"), QStringLiteral("M.DATAMOVIMENTO"), InicioMovido,
                                    FimMovido) +
                 QStringLiteral(" AND  (T.EDICAONATUREZA = 'E' OR T.EDICAONATUREZA = 'M')  AND X.CODTDO IS NOT NULL  "
                                "AND M.CODLAFE IS NULL AND M.CODLAF IS NULL"),
             {CodColigada, IdExercicio, ExercicioData(Inicio), ExercicioData(Fim)}, 0)
             .toInt() > 0;
}

void TdmExercicio::QExercicioDataChange(TField* Campo, bool Inicio)
{
  // A year being inserted has no stored dates to defend. The flag stops the nested call that
  // SetValue causes when the old date is put back below.
  if (FRestaurandoData || QExercicio->State() != dsEdit)
    return;
  // The comparison is with the stored date, not with the last one typed, so several changes in one
  // edit are each measured from the same point.
  const QVariant anterior = Campo->OldValue();
  if (anterior.isNull() || Campo->IsNull())
    return;
  const QDate velha = anterior.toDateTime().date(), nova = Campo->AsDateTime().date();
  // moving the start earlier or the end later is always accepted
  if (Inicio ? nova <= velha : nova >= velha)
    return;
  // Puts the surrendered stretch in ascending order. For a start moved from 01/01 to 01/03 it runs
  // from 01/01 to 01/03; for an end moved from 31/12 to 30/11, from 30/11 to 31/12.
  const QDate de = Inicio ? velha : nova, ate = Inicio ? nova : velha;
  const int coligada = QExercicio->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger();
  const int exercicio = QExercicio->FieldByName(QStringLiteral("ID_EXERCICIO"))->AsInteger();
  const QString data = Inicio ? QStringLiteral(" Data Inicial do Exercício não pode ser alterada. \r ")
                              : QStringLiteral(" Data Final do Exercício não pode ser alterada. \r ");
  QString motivo;
  // The first check that finds something supplies the reason and the later queries are not run.
  if (ContaLancamentosFiscais(coligada, exercicio, de, ate, Inicio, !Inicio))
    motivo = QStringLiteral("Lançamentos Fiscais já efetuados no Período ! ");
  else if (ContaPeriodos(coligada, de, ate, Inicio, !Inicio))
    motivo = QStringLiteral("Períodos de Apuração já cadastrados ! ");
  else if (ContaMovimentos(coligada, exercicio, de, ate, Inicio, !Inicio))
    motivo = Inicio ? QStringLiteral("Movimentos já efetuados no QX Medulon! ")
                    : QStringLiteral("Movimentos já efetuados ! ");
  if (motivo.isEmpty())
    return;
  // The old date is restored before the exception is thrown, so the field already shows it when
  // the message appears. The flag is lowered on both ways out; left up, it would switch off the
  // check for later changes.
  FRestaurandoData = true;
  try {
    Campo->SetValue(anterior);
  } catch (...) {
    FRestaurandoData = false;
    throw;
  }
  FRestaurandoData = false;
  throw Exception(data + motivo);
}

bool TdmExercicio::PodeExcluirExercicio(int CodColigada, int IdExercicio, const QDate& Inicio, const QDate& Fim)
{
  // The whole year counts here, both end dates included, and one hit of any kind is enough to
  // refuse.
  return !ContaLancamentosFiscais(CodColigada, IdExercicio, Inicio, Fim, false, false) &&
         !ContaPeriodos(CodColigada, Inicio, Fim, false, false) &&
         !ContaMovimentos(CodColigada, IdExercicio, Inicio, Fim, false, false);
}

void TdmExercicio::QExercicioBeforeDelete(TDataSet* D)
{
  const int exercicio = D->FieldByName(QStringLiteral("ID_EXERCICIO"))->AsInteger();
  // The current year is tested twice: as noted when the branch was selected and as it stands now,
  // in case it has changed while the window was open.
  if (exercicio == FExercicioCorrente ||
      exercicio == ExercicioNatureza()->GetIdExercicio(Global() ? 0 : FFilialSelecionada))
    throw Exception(QStringLiteral(" O Exercício Corrente não pode ser excluído !  "));
  if (!PodeExcluirExercicio(D->FieldByName(QStringLiteral("CODCOLIGADA"))->AsInteger(), exercicio,
                            D->FieldByName(QStringLiteral("DATAINICIAL"))->AsDateTime().date(),
                            D->FieldByName(QStringLiteral("DATAFINAL"))->AsDateTime().date()))
    throw Exception(
        QStringLiteral(" Existem Lançamentos / Períodos / Movimento QX MEDULON neste Exercício. \r"
                       "                         Exercício não pode ser Excluído !   "));
}

// The row has left the local cache by now, but the database is touched only here. If that fails,
// the cached delete is cancelled and the list is read again, so the year comes back into view.
void TdmExercicio::QExercicioAfterDelete()
{
  TDatabase* db = QExercicio->Database();
  FUltimoErro.clear();
  QExercicio->DisableControls();
  try {
    db->StartTransaction();
    QExercicio->ApplyUpdates();
    db->Commit();
    QExercicio->CommitUpdates();
  } catch (...) {
    if (db->InTransaction())
      db->Rollback();
    QExercicio->CancelUpdates();
    QExercicio->EnableControls();
    Reabre(CurrentCodColigada(), 0);
    // A text from QExercicioUpdateError is shown and the exception is replaced by a silent one;
    // without a text the original goes on to the caller.
    if (!FUltimoErro.isEmpty()) {
      ShowMessage(FUltimoErro);
      Abort();
    }
    throw;
  }
  QExercicio->EnableControls();
  Reabre(CurrentCodColigada(), 0);
}

void TdmExercicio::QExercicioAfterCancel()
{
  // After a failed save the change is still in the cache, so cancelling the edit has to discard it
  // there too, or a later ApplyUpdates would send it again. During Reabre this is skipped.
  if (!FReabrindo && QExercicio->UpdatesPending())
    QExercicio->CancelUpdates();
}

// Turns known database errors into a text for the user, kept in FUltimoErro for the method that
// called ApplyUpdates. Any other code returns with Action untouched, and that method falls back on
// the exception it catches.
void TdmExercicio::QExercicioUpdateError(EDatabaseError& E, TUpdateAction& Action)
{
  QString msg;
  switch (BDEErrorCode(E, msg)) {
  case 9729: FUltimoErro = QStringLiteral("Exercício  já existente!"); break;
  case 9733:
    FUltimoErro = QStringLiteral(
        "Este Exercício está sendo referenciado em outras tabelas \ro mesmo näo pode ser "
        "excluído!");
    break;
  case 9734: FUltimoErro = QStringLiteral("Este Exercício está sendo utilizado. \rEste não pode ser alterado."); break;
  default: return;
  }
  QExercicio->FieldByName(QStringLiteral("DATAINICIAL"))->FocusControl();
  Action = uaAbort;
}
